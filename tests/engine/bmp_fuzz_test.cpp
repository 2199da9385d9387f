// Bounded random-input test of MakePictureTemplate: mutated, truncated and extended BMP files,
// each placed right against an inaccessible page, so that a read past either end of the buffer
// ends the test with a fault instead of passing unnoticed. Runs a fixed number of inputs (about a
// second); QUILLET_FUZZ_ITERATIONS raises the count for a longer run.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>

#include "bmp_builder.h"
#include "engine/pictures.h"

namespace {

// A buffer whose first or last byte touches a PROT_NONE page.
class GuardedBuffer {
public:
    GuardedBuffer(const std::vector<uint8_t>& bytes, bool guardAfter) {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        dataPages_ = (bytes.size() + page - 1) / page + 1;
        length_ = (dataPages_ + 1) * page;
        void* base = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (base == MAP_FAILED) return;
        base_ = static_cast<uint8_t*>(base);
        uint8_t* guard = guardAfter ? base_ + dataPages_ * page : base_;
        mprotect(guard, page, PROT_NONE);
        data_ = guardAfter ? guard - bytes.size() : base_ + page;
        if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
        size_ = bytes.size();
    }
    ~GuardedBuffer() {
        if (base_) munmap(base_, length_);
    }
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;
    std::span<const uint8_t> span() const { return {data_, size_}; }
    bool ok() const { return base_ != nullptr; }

private:
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t length_ = 0;
    size_t dataPages_ = 0;
};

PixelImage RandomPicture(std::mt19937& rng) {
    PixelImage picture;
    picture.resize(int(rng() % 9) + 1, int(rng() % 9) + 1);
    for (uint32_t& p : picture.pixels) p = rng() & 0xFFFFFF;
    return picture;
}

// Header fields and the values most likely to trip a reader.
const std::pair<size_t, int> Fields[] = {{2, 4}, {10, 4}, {14, 4}, {18, 4}, {22, 4}, {26, 2}, {28, 2}, {30, 4}, {34, 4}};
const uint32_t Interesting[] = {0, 1, 2, 3, 8, 12, 16, 24, 32, 40, 54, 124, 255, 4096, 4097, 0x7FFF, 0x8000,
                                0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu, 0xFFFFF000u};

std::vector<uint8_t> Mutate(std::vector<uint8_t> bytes, std::mt19937& rng) {
    const int rounds = 1 + int(rng() % 4);
    for (int r = 0; r < rounds; ++r) {
        switch (rng() % 6) {
        case 0:  // flip a bit
            if (!bytes.empty()) bytes[rng() % bytes.size()] ^= uint8_t(1u << (rng() % 8));
            break;
        case 1: {  // an interesting value in a header field
            const auto [at, size] = Fields[rng() % std::size(Fields)];
            if (at + size_t(size) <= bytes.size())
                bmp_builder::Put(bytes, at, Interesting[rng() % std::size(Interesting)], size);
            break;
        }
        case 2:  // truncate
            bytes.resize(bytes.empty() ? 0 : rng() % bytes.size());
            break;
        case 3:  // extend with junk
            for (int i = int(rng() % 64); i > 0; --i) bytes.push_back(uint8_t(rng()));
            break;
        case 4:  // a random byte anywhere in the headers
            if (bytes.size() > 54) bytes[rng() % 54] = uint8_t(rng());
            break;
        default:  // a random small offset or size
            if (bytes.size() >= 54) bmp_builder::Put(bytes, 10, uint32_t(rng() % 200), 4);
            break;
        }
    }
    return bytes;
}

}  // namespace

TEST(BmpFuzz, RandomBytesNeverReadOutsideTheBufferAndFailClearly) {
    const char* env = std::getenv("QUILLET_FUZZ_ITERATIONS");
    const long iterations = env ? std::strtol(env, nullptr, 10) : 40000;
    std::mt19937 rng(20240613);
    long accepted = 0, rejected = 0;
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < iterations; ++i) {
        const PixelImage picture = RandomPicture(rng);
        std::vector<uint8_t> bytes =
            bmp_builder::Encode(picture, rng() % 2 ? 24 : 32, rng() % 2 == 0);
        if (i % 16 == 15) {  // now and then pure noise
            bytes.resize(rng() % 120);
            for (uint8_t& b : bytes) b = uint8_t(rng());
            if (bytes.size() >= 2 && rng() % 2) bytes[0] = 'B', bytes[1] = 'M';
        } else {
            bytes = Mutate(std::move(bytes), rng);
        }
        GuardedBuffer buffer(bytes, i % 2 == 0);
        ASSERT_TRUE(buffer.ok());
        const PictureTemplate t = MakePictureTemplate(buffer.span());
        if (t.error.empty()) {
            ++accepted;
            ASSERT_GT(t.picture.width, 0);
            ASSERT_GT(t.picture.height, 0);
            ASSERT_LE(t.picture.width, MaxBmpSide);
            ASSERT_LE(t.picture.height, MaxBmpSide);
            ASSERT_LE(t.segments.size(), 14u);
            for (uint32_t p : t.picture.pixels) ASSERT_EQ(p & ~ColourMask, 0u);
        } else {
            ++rejected;
            ASSERT_EQ(t.error.rfind("BMP: ", 0) == 0 || t.error.rfind("picture template: ", 0) == 0, true) << t.error;
            ASSERT_FALSE(t.valid());
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("bmp fuzz: %ld inputs in %.2f s, %ld accepted, %ld rejected\n", iterations, seconds, accepted,
                rejected);
    EXPECT_GT(accepted, iterations / 20);  // the mutations keep a fair share of valid files
    EXPECT_GT(rejected, iterations / 4);
}
