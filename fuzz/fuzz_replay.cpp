// Session records and crash reports carrying one: both come from outside (a player's file).
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/net/CrashReports.h"
#include "engine/replay/SessionRecord.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Silence();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    engine::replay::ReadRecord(bytes);
    engine::ReplayFromReportText(bytes);
    // With a header and a checksum that fit, so that the items themselves are read: a damaged
    // file can carry a right checksum (a record written wrong, or made to be read).
    std::string sealed;
    engine::replay::AppendHeader(sealed);
    sealed.append(bytes.substr(bytes.size() >= 12 ? 12 : bytes.size()));
    engine::replay::AppendChecksum(sealed, engine::replay::Crc32(0, sealed.data(), sealed.size()));
    engine::replay::ReadRecord(sealed);
    return 0;
}
