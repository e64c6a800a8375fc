/*
 * Collects a record in 64 KiB blocks on one thread while another may write out the finished part.
 * Append copies the bytes, puts new blocks in the atomic table and only then publishes size and
 * CRC together in one 64-bit value. WriteTo uses just that value and the table, not the vector
 * that grows.
 */
#include "engine/replay/RecordBuffer.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "engine/replay/SessionRecord.h"

namespace engine::replay {

// The table is sized once, rounding up: a limit of 100000 bytes gives 2 blocks. It uses
// this->limit, the clamped member, not the parameter.
RecordBuffer::RecordBuffer(std::size_t limit)
    : limit(std::min(limit, MAX_RECORD_BYTES)),
      tableSize((this->limit + BLOCK_BYTES - 1) / BLOCK_BYTES) {
    table = std::make_unique<std::atomic<char*>[]>(tableSize);
    for (std::size_t i = 0; i < tableSize; ++i) {
        table[i].store(nullptr);
    }
}

void RecordBuffer::Reset() {
    published.store(0, std::memory_order_release);
    size = 0;
    crc = 0;
    full = false;
}

bool RecordBuffer::Append(std::string_view bytes) {
    if (full) {
        return false;
    }
    // Since size never exceeds limit, the subtraction cannot wrap, as adding the sizes could. Once
    // full, even a smaller append is refused, so the kept bytes have no gap.
    if (bytes.size() > limit - size) {
        full = true;
        return false;
    }
    const std::size_t start = size;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t block = (start + at) / BLOCK_BYTES;
        const std::size_t offset = (start + at) % BLOCK_BYTES;
        // Blocks fill in order, and after Reset the old ones are reused. With 65530 bytes held,
        // appending 10 puts 6 in block 0 and 4 in block 1.
        if (block == owned.size()) {
            owned.push_back(std::make_unique<char[]>(BLOCK_BYTES));
            table[block].store(owned.back().get(), std::memory_order_release);
        }
        const std::size_t n = std::min(bytes.size() - at, BLOCK_BYTES - offset);
        std::memcpy(owned[block].get() + offset, bytes.data() + at, n);
        at += n;
    }
    size += bytes.size();
    crc = Crc32(crc, bytes.data(), bytes.size());
    published.store((static_cast<std::uint64_t>(size) << 32) | crc, std::memory_order_release);
    return true;
}

std::string RecordBuffer::Copy() const {
    std::string bytes;
    bytes.reserve(size);
    for (std::size_t at = 0; at < size; at += BLOCK_BYTES) {
        bytes.append(owned[at / BLOCK_BYTES].get(), std::min(BLOCK_BYTES, size - at));
    }
    return bytes;
}

std::uint32_t RecordBuffer::WriteTo(int fd) const {
    const std::uint64_t state = published.load(std::memory_order_acquire);
    const auto total = static_cast<std::size_t>(state >> 32);
    for (std::size_t at = 0; at < total; at += BLOCK_BYTES) {
        const char* block = table[at / BLOCK_BYTES].load(std::memory_order_acquire);
        std::size_t left = std::min(BLOCK_BYTES, total - at);
        while (block != nullptr && left > 0) {
            // A short write is resumed where it stopped; a failed one gives up and returns 0.
            const ssize_t written = ::write(fd, block, left);
            if (written <= 0) {
                return 0;
            }
            block += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    return static_cast<std::uint32_t>(state & 0xFFFFFFFFu);
}

}  // namespace engine::replay
