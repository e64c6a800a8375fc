# Sourced by the build scripts. pw_configure BUILD_DIR [CMAKE_ARGS...]: configures the tree
# at $root into BUILD_DIR the way the tests are built: -O1 without debug information runs the
# tests fast enough and builds a third faster on small machines. PW_CMAKE_ARGS comes last.
pw_configure() {
  local build="$1"
  shift
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    "$@" ${PW_CMAKE_ARGS:-} >/dev/null
}
