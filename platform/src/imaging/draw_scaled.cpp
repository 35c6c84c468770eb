#include "platform/imaging/draw_scaled.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::imaging {

namespace {

// Which source pixels each visible target pixel along one axis draws from, and how much.
// Every target pixel has the same number of taps (short lists are padded with weight
// 0), so the filter loops run a fixed count the compiler can unroll.
struct AxisTaps {
    int32_t perPixel = 0;
    std::vector<int32_t> index; // perPixel for each target pixel
    std::vector<float> weight;  // summing to 1 for each target pixel
    int32_t lowest = 0;         // the range of source pixels any tap reads
    int32_t highest = 0;
};

// Taps for target pixels [begin, end) of `targetLength`, over `sourceLength` pixels:
// the covered area when shrinking, the two nearest pixels when enlarging.
AxisTaps MakeTaps(int32_t sourceLength, int32_t targetLength, int32_t begin, int32_t end) {
    const double scale = double(sourceLength) / targetLength;
    std::vector<std::pair<int32_t, double>> taps; // all target pixels' taps in a row
    std::vector<size_t> first;                    // where each target pixel's taps begin
    for (int32_t i = begin; i < end; ++i) {
        first.push_back(taps.size());
        if (scale > 1) {
            const double a = i * scale;
            const double b = std::min((i + 1) * scale, double(sourceLength));
            const auto j0 = static_cast<int32_t>(std::floor(a));
            const auto j1 = std::min(static_cast<int32_t>(std::ceil(b)), sourceLength);
            for (int32_t j = j0; j < j1; ++j) {
                taps.emplace_back(j, std::min(b, j + 1.0) - std::max(a, double(j)));
            }
        } else {
            const double centre = (i + 0.5) * scale - 0.5;
            const double below = std::floor(centre);
            const double t = centre - below;
            const auto lo = std::clamp(static_cast<int32_t>(below), 0, sourceLength - 1);
            const auto hi = std::clamp(static_cast<int32_t>(below) + 1, 0, sourceLength - 1);
            taps.emplace_back(lo, 1.0 - t);
            if (hi != lo && t > 0) {
                taps.emplace_back(hi, t);
            }
        }
    }
    first.push_back(taps.size());

    AxisTaps result;
    for (size_t p = 0; p + 1 < first.size(); ++p) {
        result.perPixel = std::max(result.perPixel, int32_t(first[p + 1] - first[p]));
    }
    const auto [lowest, highest] = std::minmax_element(
        taps.begin(), taps.end(), [](auto const& x, auto const& y) { return x.first < y.first; });
    result.lowest = lowest->first;
    result.highest = highest->first;
    for (size_t p = 0; p + 1 < first.size(); ++p) {
        double sum = 0;
        for (size_t k = first[p]; k < first[p + 1]; ++k) {
            sum += taps[k].second;
        }
        for (size_t k = first[p]; k < first[p] + size_t(result.perPixel); ++k) {
            const bool padding = k >= first[p + 1];
            result.index.push_back(taps[padding ? first[p + 1] - 1 : k].first);
            result.weight.push_back(padding ? 0.0f : float(taps[k].second / sum));
        }
    }
    return result;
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
    const bool grey = source.Format == PixelFormat::Grey8;
    const bool opaqueSource = source.Format == PixelFormat::Bgrx8;
    const bool opaqueTarget = target.Format == PixelFormat::Bgrx8;
    const size_t rowBytes = size_t(visible.Width) * 4;
    for (int32_t y = visible.Y; y < visible.Bottom(); ++y) {
        uint8_t const* from = source.Bytes.data() + size_t(y - destination.Y) * source.Stride() +
                              size_t(visible.X - destination.X) * BytesPerPixel(source.Format);
        uint8_t* to = target.Bytes.data() + size_t(y) * target.Stride() + size_t(visible.X) * 4;
        if (grey) {
            // As whole little-endian words, which the compiler widens many at a time.
            for (int32_t x = 0; x < visible.Width; ++x) {
                const uint32_t pixel = uint32_t{from[x]} * 0x010101u | 0xFF000000u;
                std::memcpy(to + 4 * size_t(x), &pixel, 4);
            }
            continue;
        }
        if (opaqueSource) {
            std::memcpy(to, from, rowBytes);
            continue;
        }
        for (size_t n = 0; n < rowBytes; n += 4) {
            Blend(from + n, to + n, opaqueTarget);
        }
    }
}

// The four channels of a pixel, filtered together.
using Float4 = float __attribute__((vector_size(16)));

// Rounds to the nearest byte (ties to even) and packs the four channels in memory order.
uint32_t ToBytes(Float4 channels) {
#if defined(__SSE2__)
    __m128i value = _mm_cvtps_epi32(channels);
    value = _mm_packs_epi32(value, value);
    value = _mm_packus_epi16(value, value);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(value));
#else
    uint8_t bytes[4];
    for (int ch = 0; ch < 4; ++ch) {
        bytes[ch] = static_cast<uint8_t>(std::clamp(std::nearbyint(channels[ch]), 0.0f, 255.0f));
    }
    uint32_t packed;
    std::memcpy(&packed, bytes, 4);
    return packed;
#endif
}

// As ToBytes for one channel.
uint32_t RoundToByte(float value) {
#if defined(__SSE2__)
    return static_cast<uint32_t>(std::clamp(_mm_cvtss_si32(_mm_set_ss(value)), 0, 255));
#else
    return static_cast<uint32_t>(std::clamp(std::nearbyint(value), 0.0f, 255.0f));
#endif
}

// Filters one vertically filtered line across into `count` target pixels. `Channels` is
// 4 (the line holds each pixel's four channels) or 1 (a grey source: the one value,
// widened to an opaque pixel at the end, summed and rounded as each of the four would
// be). `Taps` is the number of taps a pixel, or 0 when it is only known at run time.
template <int Channels, int Taps>
void FilterAcross(float const* line, AxisTaps const& columns, int32_t const* offsets, int32_t count,
                  uint8_t* to, bool opaqueSource, bool opaqueTarget) {
    const int32_t taps = Taps > 0 ? Taps : columns.perPixel;
    float const* weight = columns.weight.data();
    for (int32_t c = 0; c < count; ++c, to += 4, offsets += taps, weight += taps) {
        if constexpr (Channels == 1) {
            float sum = 0;
            for (int32_t k = 0; k < taps; ++k) {
                sum += weight[k] * line[offsets[k]];
            }
            const uint32_t pixel = RoundToByte(sum) * 0x010101u | 0xFF000000u;
            std::memcpy(to, &pixel, 4);
        } else {
            Float4 sum = {0, 0, 0, 0};
            for (int32_t k = 0; k < taps; ++k) {
                Float4 pixel;
                std::memcpy(&pixel, line + offsets[k], sizeof pixel);
                sum += weight[k] * pixel;
            }
            uint32_t packed = ToBytes(sum);
            if (opaqueSource) {
                std::memcpy(to, &packed, 4);
                to[3] = 255;
            } else {
                uint8_t pixel[4];
                std::memcpy(pixel, &packed, 4);
                Blend(pixel, to, opaqueTarget);
            }
        }
    }
}

using FilterAcrossFunction = void (*)(float const*, AxisTaps const&, int32_t const*, int32_t,
                                      uint8_t*, bool, bool);

template <int Channels>
FilterAcrossFunction FilterAcrossFor(int32_t taps) {
    switch (taps) {
    case 1:
        return &FilterAcross<Channels, 1>;
    case 2:
        return &FilterAcross<Channels, 2>;
    case 3:
        return &FilterAcross<Channels, 3>;
    case 4:
        return &FilterAcross<Channels, 4>;
    default:
        return &FilterAcross<Channels, 0>;
    }
}

// Filters down the source rows into a line of floats (the compiler vectorises that
// plainly), then across it into the target row. A grey source (`Channels` 1) is filtered
// in its one channel: a quarter of the work, as a page without colour is stretched or
// shrunk in every frame of a zoom.
template <int Channels>
void Resample(PixelBuffer const& source, PixelRect destination, PixelRect visible,
              PixelBuffer& target) {
    const bool opaqueSource = source.Format != PixelFormat::Bgra8Premultiplied;
    const bool opaqueTarget = target.Format == PixelFormat::Bgrx8;
    const AxisTaps columns = MakeTaps(int32_t(source.Width), destination.Width,
                                      visible.X - destination.X, visible.Right() - destination.X);
    const AxisTaps rows = MakeTaps(int32_t(source.Height), destination.Height,
                                   visible.Y - destination.Y, visible.Bottom() - destination.Y);
    std::vector<int32_t> offsets(columns.index.size());
    for (size_t k = 0; k < offsets.size(); ++k) {
        offsets[k] = (columns.index[k] - columns.lowest) * Channels;
    }
    const auto across = FilterAcrossFor<Channels>(columns.perPixel);
    const size_t lineValues = size_t(columns.highest - columns.lowest + 1) * Channels;
    std::vector<float> line(lineValues);

    for (int32_t r = 0; r < visible.Height; ++r) {
        std::fill(line.begin(), line.end(), 0.0f);
        for (int32_t k = 0; k < rows.perPixel; ++k) {
            const size_t tap = size_t(r) * size_t(rows.perPixel) + size_t(k);
            const float w = rows.weight[tap];
            uint8_t const* from = source.Bytes.data() + size_t(rows.index[tap]) * source.Stride() +
                                  size_t(columns.lowest) * Channels;
            for (size_t n = 0; n < lineValues; ++n) {
                line[n] += w * float(from[n]);
            }
        }
        uint8_t* to =
            target.Bytes.data() + size_t(visible.Y + r) * target.Stride() + size_t(visible.X) * 4;
        across(line.data(), columns, offsets.data(), visible.Width, to, opaqueSource, opaqueTarget);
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
    } else if (source.Format == PixelFormat::Grey8) {
        Resample<1>(source, destination, visible, target);
    } else {
        Resample<4>(source, destination, visible, target);
    }
}

} // namespace platform::imaging
