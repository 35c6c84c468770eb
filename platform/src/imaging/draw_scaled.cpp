#include "platform/imaging/draw_scaled.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::imaging {

namespace {

// Weights are fixed point with 12 fraction bits: two passes of 8-bit pixels times
// weights summing to 4096 stay below 2^32 (255 × 4096 × 4096 + rounding).
constexpr int kWeightBits = 12;
constexpr uint32_t kOne = 1u << kWeightBits;
constexpr int kTwoPassBits = 2 * kWeightBits;

// Which source pixels each visible target pixel along one axis draws from, and how much.
struct AxisTaps {
    std::vector<uint32_t> first; // per target pixel, then one past the last tap
    std::vector<int32_t> index;
    std::vector<uint32_t> weight; // fixed point, kOne in all for each target pixel
    int32_t lowest = 0;           // the range of source pixels any tap reads
    int32_t highest = 0;
};

void AddTap(AxisTaps& taps, int32_t index, double weight) {
    if (weight > 0) {
        taps.index.push_back(index);
        taps.weight.push_back(static_cast<uint32_t>(std::lround(weight * kOne)));
    }
}

// Rounding each weight on its own may miss kOne by a little; the largest tap takes
// the difference, so flat areas keep their exact value.
void BalanceLastPixel(AxisTaps& taps, size_t begin) {
    uint32_t sum = 0;
    size_t largest = begin;
    for (size_t k = begin; k < taps.weight.size(); ++k) {
        sum += taps.weight[k];
        if (taps.weight[k] > taps.weight[largest]) {
            largest = k;
        }
    }
    taps.weight[largest] += kOne - sum;
}

// Taps for target pixels [begin, end) of `targetLength`, over `sourceLength` pixels.
AxisTaps MakeTaps(int32_t sourceLength, int32_t targetLength, int32_t begin, int32_t end) {
    AxisTaps taps;
    const double scale = double(sourceLength) / targetLength;
    taps.first.reserve(size_t(end - begin) + 1);
    for (int32_t i = begin; i < end; ++i) {
        const size_t start = taps.index.size();
        taps.first.push_back(static_cast<uint32_t>(start));
        if (scale > 1) {
            const double a = i * scale;
            const double b = std::min((i + 1) * scale, double(sourceLength));
            const auto j0 = static_cast<int32_t>(std::floor(a));
            const auto j1 = std::min(static_cast<int32_t>(std::ceil(b)), sourceLength);
            for (int32_t j = j0; j < j1; ++j) {
                AddTap(taps, j, (std::min(b, j + 1.0) - std::max(a, double(j))) / scale);
            }
        } else {
            const double centre = (i + 0.5) * scale - 0.5;
            const double below = std::floor(centre);
            const double t = centre - below;
            const auto lo = std::clamp(static_cast<int32_t>(below), 0, sourceLength - 1);
            const auto hi = std::clamp(static_cast<int32_t>(below) + 1, 0, sourceLength - 1);
            if (lo == hi) {
                AddTap(taps, lo, 1.0);
            } else {
                AddTap(taps, lo, 1.0 - t);
                AddTap(taps, hi, t);
            }
        }
        BalanceLastPixel(taps, start);
    }
    taps.first.push_back(static_cast<uint32_t>(taps.index.size()));
    const auto [lowest, highest] = std::minmax_element(taps.index.begin(), taps.index.end());
    taps.lowest = *lowest;
    taps.highest = *highest;
    return taps;
}

uint8_t Over(uint32_t source, uint32_t below, uint32_t sourceAlpha) {
    return static_cast<uint8_t>(source + (below * (255 - sourceAlpha) + 127) / 255);
}

// Lays one premultiplied pixel over a target pixel; an opaque target stays opaque.
void Blend(uint8_t const* source, uint8_t* target, bool opaqueTarget) {
    const uint32_t alpha = source[3];
    target[0] = Over(source[0], target[0], alpha);
    target[1] = Over(source[1], target[1], alpha);
    target[2] = Over(source[2], target[2], alpha);
    target[3] = opaqueTarget ? 255 : Over(alpha, target[3], alpha);
}

void CopyUnscaled(PixelBuffer const& source, PixelRect destination, PixelRect visible,
                  PixelBuffer& target) {
    const bool opaqueSource = source.Format == PixelFormat::Bgrx8;
    const bool opaqueTarget = target.Format == PixelFormat::Bgrx8;
    const size_t rowBytes = size_t(visible.Width) * 4;
    for (int32_t y = visible.Y; y < visible.Bottom(); ++y) {
        uint8_t const* from = source.Bytes.data() + size_t(y - destination.Y) * source.Stride() +
                              size_t(visible.X - destination.X) * 4;
        uint8_t* to = target.Bytes.data() + size_t(y) * target.Stride() + size_t(visible.X) * 4;
        if (opaqueSource) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (size_t n = 0; n < rowBytes; n += 4) {
            Blend(from + n, to + n, opaqueTarget);
        }
    }
}

void Resample(PixelBuffer const& source, PixelRect destination, PixelRect visible,
              PixelBuffer& target) {
    const bool opaqueSource = source.Format == PixelFormat::Bgrx8;
    const bool opaqueTarget = target.Format == PixelFormat::Bgrx8;
    const AxisTaps columns = MakeTaps(int32_t(source.Width), destination.Width,
                                      visible.X - destination.X, visible.Right() - destination.X);
    const AxisTaps rows = MakeTaps(int32_t(source.Height), destination.Height,
                                   visible.Y - destination.Y, visible.Bottom() - destination.Y);
    // One row of the source columns the visible part reads, already filtered vertically.
    const size_t lineValues = size_t(columns.highest - columns.lowest + 1) * 4;
    std::vector<uint32_t> line(lineValues);
    for (int32_t r = 0; r < visible.Height; ++r) {
        std::fill(line.begin(), line.end(), 0u);
        for (uint32_t k = rows.first[r]; k < rows.first[r + 1]; ++k) {
            const uint32_t w = rows.weight[k];
            uint8_t const* from = source.Bytes.data() + size_t(rows.index[k]) * source.Stride() +
                                  size_t(columns.lowest) * 4;
            for (size_t n = 0; n < lineValues; ++n) {
                line[n] += w * from[n];
            }
        }
        uint8_t* to =
            target.Bytes.data() + size_t(visible.Y + r) * target.Stride() + size_t(visible.X) * 4;
        for (int32_t c = 0; c < visible.Width; ++c, to += 4) {
            uint32_t sum[4] = {};
            for (uint32_t k = columns.first[c]; k < columns.first[c + 1]; ++k) {
                const uint32_t w = columns.weight[k];
                uint32_t const* at = &line[size_t(columns.index[k] - columns.lowest) * 4];
                for (int ch = 0; ch < 4; ++ch) {
                    sum[ch] += w * at[ch];
                }
            }
            uint8_t pixel[4];
            for (int ch = 0; ch < 4; ++ch) {
                pixel[ch] =
                    static_cast<uint8_t>((sum[ch] + (1u << (kTwoPassBits - 1))) >> kTwoPassBits);
            }
            if (opaqueSource) {
                to[0] = pixel[0];
                to[1] = pixel[1];
                to[2] = pixel[2];
                to[3] = 255;
            } else {
                Blend(pixel, to, opaqueTarget);
            }
        }
    }
}

} // namespace

void DrawScaled(PixelBuffer const& source, PixelRect destination, PixelRect clip,
                PixelBuffer& target) {
    const PixelRect bounds{0, 0, int32_t(target.Width), int32_t(target.Height)};
    const PixelRect visible = Intersect(Intersect(destination, clip), bounds);
    if (visible.IsEmpty() || source.Width == 0 || source.Height == 0) {
        return;
    }
    if (uint32_t(destination.Width) == source.Width &&
        uint32_t(destination.Height) == source.Height) {
        CopyUnscaled(source, destination, visible, target);
    } else {
        Resample(source, destination, visible, target);
    }
}

} // namespace platform::imaging
