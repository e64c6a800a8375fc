#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::replay {

// The bytes of a record as it is made: appended on the main thread into fixed blocks that
// never move, with a running CRC-32. Another thread (the fatal-signal handler) can write out
// what has been published so far with nothing but write(2).
class RecordBuffer {
  public:
    static constexpr std::size_t BLOCK_BYTES = 64 * 1024;

    // Keeps at most `limit` bytes; an append that does not fit fills the buffer up (Full()).
    explicit RecordBuffer(std::size_t limit);
    RecordBuffer(const RecordBuffer&) = delete;
    RecordBuffer& operator=(const RecordBuffer&) = delete;

    // Empties the buffer, keeping its blocks. Not while a signal handler may write this
    // buffer: hand the handler another one first.
    void Reset();
    // False once the limit was reached: nothing more is kept.
    bool Append(std::string_view bytes);
    bool Full() const { return full; }
    std::size_t Size() const { return size; }
    std::uint32_t Crc() const { return crc; }
    std::string Copy() const;

    // Writes the published bytes to `fd`, and returns their CRC-32 (signal-safe).
    std::uint32_t WriteTo(int fd) const;

  private:
    std::size_t limit;
    std::size_t size = 0;
    std::uint32_t crc = 0;
    bool full = false;
    std::vector<std::unique_ptr<char[]>> owned;
    // The blocks as the handler sees them, and (size << 32 | crc) of what is complete.
    std::unique_ptr<std::atomic<char*>[]> table;
    std::size_t tableSize = 0;
    std::atomic<std::uint64_t> published{0};
};

}  // namespace engine::replay
