/*
 * Turns styled spans into placed glyphs, lines and decoration strokes, and answers which span lies
 * under a point and where a caret stands. The constructor does the layout in a fixed order: it
 * joins the spans' transformed texts, shapes each span, groups glyphs into clusters, breaks these
 * into runs, shortens the last run if lines are limited, then measures and places every line.
 * Widths are summed as integers in 64ths of a pixel and become doubles at placement. Byte offsets
 * into the joined text tie clusters, lines, stops and spans together; SpanAt and Caret look them
 * up in what the constructor stored.
 */
#include "platform/ui/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::ui::text {

namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr size_t kNone = size_t(-1);

// What a line breaks between and a caret stands between: the glyphs showing one or more
// characters (a ligature shows several) of one span. Widths are in 64ths of a pixel.
struct Cluster {
    size_t Begin = 0;
    size_t End = 0;
    // The glyphs' advances and the letter spacing after the characters.
    int64_t Advance = 0;
    // A half-open range in the constructor's list of shaped glyphs, empty for a line break.
    size_t FirstGlyph = 0;
    size_t GlyphEnd = 0;
    uint32_t Span = 0;
    bool Space = false;
    bool Newline = false;
    // The letter spacing's share of Advance, kept apart because placement steps through the
    // glyphs' own advances and must add the rest afterwards.
    int64_t Spacing = 0;
};

struct SpanGlyph {
    ShapedGlyph Shaped;
    uint32_t Span = 0;
};

// A line before it is placed: clusters [First, End), the trailing spaces included.
struct Run {
    size_t First = 0;
    size_t End = 0;
    std::optional<uint32_t> EllipsisSpan;
};

// Infinity and NaN fail the comparison and become a width no line reaches, halved so that sums
// near it do not overflow. Negative widths become 0. 10.5 gives 672, and so does 10.49999, thanks
// to the tolerance.
int64_t ToUnits(double width) {
    if (!(width < 1e15)) {
        return std::numeric_limits<int64_t>::max() / 2;
    }
    // A width measured here and handed back (as a flexbox pass does) must hold the same
    // lines; the tolerance absorbs the rounding of arithmetic done on it in between.
    return std::max<int64_t>(0, static_cast<int64_t>(std::floor(width * 64 + 1e-3)));
}

int64_t Units64(double pixels) {
    return static_cast<int64_t>(std::lround(pixels * 64));
}

// Counts the bytes that do not continue a UTF-8 sequence, so a two-byte "é" is one character.
size_t Characters(std::string const& text, size_t begin, size_t end) {
    return size_t(std::count_if(text.begin() + long(begin), text.begin() + long(end),
                                [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
}

// `spacing`: the letter spacing after each character, in 64ths of a pixel.
void AddClusters(std::vector<SpanGlyph> const& glyphs, size_t firstGlyph, size_t spanEnd,
                 std::string const& text, int64_t spacing, std::vector<Cluster>& clusters) {
    // Clusters of earlier spans are complete already; the second loop finishes those added from
    // here on.
    const size_t firstCluster = clusters.size();
    for (size_t n = firstGlyph; n < glyphs.size(); ++n) {
        auto const& glyph = glyphs[n];
        // Neighbouring glyphs with the same cluster value, such as a letter and its separate
        // accent, become one cluster.
        if (n == firstGlyph || glyph.Shaped.Cluster != glyphs[n - 1].Shaped.Cluster) {
            clusters.push_back({glyph.Shaped.Cluster, 0, 0, n, n, glyph.Span});
        }
        clusters.back().Advance += glyph.Shaped.Advance;
        clusters.back().GlyphEnd = n + 1;
    }
    for (size_t n = firstCluster; n < clusters.size(); ++n) {
        Cluster& cluster = clusters[n];
        // A cluster reaches to where the next begins, which relies on left-to-right shaping giving
        // ascending offsets. If "office" is shaped with an "ffi" ligature, the clusters begin at
        // 0, 1, 4 and 5; the second covers three characters and gets the letter spacing three
        // times.
        cluster.End = n + 1 < clusters.size() ? clusters[n + 1].Begin : spanEnd;
        cluster.Space = text[cluster.Begin] == ' ';
        cluster.Newline = text[cluster.Begin] == '\n';
        if (cluster.Newline) {
            // A line break shows nothing, whatever glyph the face has for it.
            cluster.Advance = 0;
            cluster.GlyphEnd = cluster.FirstGlyph;
        } else {
            cluster.Spacing = spacing * int64_t(Characters(text, cluster.Begin, cluster.End));
            cluster.Advance += cluster.Spacing;
        }
    }
}

// Greedy filling: a line takes words while they fit, breaking after the last run of
// spaces that fits, or inside a word that fits on no line.
std::vector<Run> BreakLines(std::vector<Cluster> const& clusters, int64_t maxUnits) {
    std::vector<Run> runs;
    const size_t count = clusters.size();
    size_t start = 0;
    while (start < count) {
        int64_t pen = 0;
        // The cluster after the latest space on this line, where it can break; kNone while it has
        // only one word.
        size_t afterSpaces = kNone;
        size_t end = count;
        // Where the following line starts. It differs from `end` only at a line break, which
        // belongs to neither line.
        size_t next = count;
        for (size_t n = start; n < count; ++n) {
            Cluster const& cluster = clusters[n];
            if (cluster.Newline) {
                end = n;
                next = n + 1;
                break;
            }
            // A space never starts a new line, even past the limit, but its width counts against
            // the word after it.
            if (cluster.Space) {
                pen += cluster.Advance;
                afterSpaces = n + 1;
                continue;
            }
            // `n > start` lets every line take at least one cluster, without which a width of 0
            // would loop forever. With a limit of 640 and clusters of 200, "ab cd" reaches 600
            // after the space; "c" would make 800, so the line breaks before it.
            if (n > start && pen + cluster.Advance > maxUnits) {
                end = next = afterSpaces != kNone ? afterSpaces : n;
                break;
            }
            pen += cluster.Advance;
        }
        runs.push_back({start, end, std::nullopt});
        // A text ending in a line break ends in an empty line.
        if (next == count && end < count) {
            runs.push_back({count, count, std::nullopt});
        }
        start = next;
    }
    return runs;
}

} // namespace

// A `numberOfLines` of 0 sets no limit. Empty text gives no lines and a zero size. A font size out
// of range throws from Metrics, even for a span without text.
TextLayout::TextLayout(std::vector<TextSpan> spans, double maxWidth, TextAlign align,
                       uint32_t numberOfLines)
    : spans_(std::move(spans)) {
    std::vector<FontMetrics> metrics;
    for (auto const& span : spans_) {
        fonts_.push_back(Font::Match(span.Family, span.Weight, span.Style));
        metrics.push_back(fonts_.back()->Metrics(span.FontSize));
        spanBegin_.push_back(text_.size());
        // A word that runs on from the span before is not capitalised again.
        text_ += Transformed(span.Text, span.Transform,
                             span.Transform == TextTransform::Capitalize && EndsInWord(text_));
    }
    // A closing entry, so that span s is always [spanBegin_[s], spanBegin_[s + 1]).
    spanBegin_.push_back(text_.size());

    std::vector<SpanGlyph> glyphs;
    std::vector<Cluster> clusters;
    for (uint32_t s = 0; s < spans_.size(); ++s) {
        const size_t begin = spanBegin_[s];
        const size_t end = spanBegin_[s + 1];
        if (begin == end) {
            continue;
        }
        const size_t first = glyphs.size();
        // Each span is shaped separately in its own font, so no cluster crosses from one span into
        // the next.
        for (auto const& shaped : fonts_[s]->Shape(text_, begin, end, spans_[s].FontSize)) {
            glyphs.push_back({shaped, s});
        }
        AddClusters(glyphs, first, end, text_, Units64(spans_[s].LetterSpacing), clusters);
    }

    // Running sums: clusters [a, b) are before[b] - before[a] wide. Advances of 600, 500 and 300
    // give 0, 600, 1100, 1400, and the last two clusters measure 800.
    std::vector<int64_t> before{0};
    for (auto const& cluster : clusters) {
        before.push_back(before.back() + cluster.Advance);
    }
    // Trailing spaces hang: the end of what a line shows.
    auto contentEnd = [&](size_t first, size_t end) {
        while (end > first && clusters[end - 1].Space) {
            --end;
        }
        return end;
    };

    // Shaped on first use and kept per span, since the fitting loop may ask for the same one many
    // times.
    std::vector<std::optional<std::vector<ShapedGlyph>>> ellipses(spans_.size());
    auto ellipsis = [&](uint32_t span) -> std::vector<ShapedGlyph> const& {
        if (!ellipses[span]) {
            const std::string text(kEllipsis);
            ellipses[span] = fonts_[span]->Shape(text, 0, text.size(), spans_[span].FontSize);
        }
        return *ellipses[span];
    };
    auto ellipsisUnits = [&](uint32_t span) {
        int64_t units = Units64(spans_[span].LetterSpacing);
        for (auto const& glyph : ellipsis(span)) {
            units += glyph.Advance;
        }
        return units;
    };

    const int64_t maxUnits = ToUnits(maxWidth);
    std::vector<Run> runs = BreakLines(clusters, maxUnits);
    if (numberOfLines > 0 && runs.size() > numberOfLines) {
        runs.resize(numberOfLines);
        Run& last = runs.back();
        // The last line is refilled up to the next line break, not just to where it wrapped, so
        // the ellipsis may follow part of a word that had moved to the next line.
        size_t end = last.First;
        while (end < clusters.size() && !clusters[end].Newline) {
            ++end;
        }
        // Gives up one cluster at a time until the text and the ellipsis after it fit.
        for (;;) {
            end = contentEnd(last.First, end);
            // The ellipsis takes the style of the last cluster kept, or of the line's first when
            // none is. That index is valid because a dropped line follows this one.
            const uint32_t span = clusters[end > last.First ? end - 1 : last.First].Span;
            const int64_t width = before[end] - before[last.First] + ellipsisUnits(span);
            // Four clusters of 250 and an ellipsis of 300 in 1000 measure 1300, then 1050, then
            // 800, which keeps two. If not even the ellipsis fits, it stands alone and overflows.
            if (width <= maxUnits || end == last.First) {
                last.End = end;
                last.EllipsisSpan = span;
                break;
            }
            --end;
        }
    }

    // Line extents, then placement within the widest.
    struct Extent {
        int64_t Units = 0;
        FontMetrics Metrics;
        // The line's height where a span on it sets one.
        std::optional<double> Height;
    };
    std::vector<Extent> extents;
    int64_t widest = 0;
    for (auto const& run : runs) {
        Extent extent;
        // Hanging spaces are left out, so alignment goes by what is visible.
        extent.Units = before[contentEnd(run.First, run.End)] - before[run.First];
        std::vector<uint32_t> lineSpans;
        for (size_t n = run.First; n < run.End; ++n) {
            lineSpans.push_back(clusters[n].Span);
        }
        if (run.EllipsisSpan) {
            extent.Units += ellipsisUnits(*run.EllipsisSpan);
            lineSpans.push_back(*run.EllipsisSpan);
        }
        if (lineSpans.empty()) {
            // An empty line is as high as the line break that made it.
            lineSpans.push_back(run.End < clusters.size() ? clusters[run.End].Span
                                                          : clusters.back().Span);
        }
        // Once one span sets a height, the line takes the tallest among set heights and the other
        // spans' natural ones: 20 set beside 24 natural gives 24. If none does, the combined
        // metrics decide.
        bool setsHeight = false;
        double tallest = 0;
        for (uint32_t span : lineSpans) {
            extent.Metrics.Ascent = std::max(extent.Metrics.Ascent, metrics[span].Ascent);
            extent.Metrics.Descent = std::max(extent.Metrics.Descent, metrics[span].Descent);
            extent.Metrics.LineGap = std::max(extent.Metrics.LineGap, metrics[span].LineGap);
            const double height = spans_[span].LineHeight;
            setsHeight = setsHeight || height > 0;
            tallest = std::max(tallest, height > 0 ? height : metrics[span].LineHeight());
        }
        if (setsHeight) {
            extent.Height = tallest;
        }
        widest = std::max(widest, extent.Units);
        extents.push_back(extent);
    }

    std::vector<DecorationStroke> lineThroughs;
    // Strokes along the span's text from `x` to `end` on a line whose baseline is given.
    auto decorate = [&](uint32_t span, double x, double end, double baseline) {
        const TextDecoration decoration = spans_[span].Decoration;
        FontMetrics const& m = metrics[span];
        auto stroke = [&](TextDecoration kind, double centre, double thickness) {
            // A stroke is a whole number of pixels thick, at least one, and starts on a whole
            // pixel: centre 20.3 and thickness 1.4 give a thickness of 1 at round(19.8) = 20.
            const double whole = std::max(1.0, std::round(thickness));
            return DecorationStroke{span, kind, x, std::round(centre - whole / 2), end - x, whole};
        };
        if (end <= x) {
            return;
        }
        if (Has(decoration, TextDecoration::Underline)) {
            decorations_.push_back(stroke(TextDecoration::Underline, baseline + m.UnderlinePosition,
                                          m.UnderlineThickness));
        }
        if (Has(decoration, TextDecoration::LineThrough)) {
            lineThroughs.push_back(stroke(TextDecoration::LineThrough,
                                          baseline - m.StrikeoutPosition, m.StrikeoutThickness));
        }
    };

    double top = 0;
    const double width = widest / 64.0;
    for (size_t r = 0; r < runs.size(); ++r) {
        Run const& run = runs[r];
        FontMetrics const& natural = extents[r].Metrics;
        TextLine line;
        line.Width = extents[r].Units / 64.0;
        line.X = AlignmentOffset(align, width, line.Width);
        line.Top = top;
        line.Height = extents[r].Height.value_or(natural.LineHeight());
        // The difference between the set and the natural height is split above and below the text,
        // rounded down above. A height of 25 over a natural 18 puts 3 above; a height of 15 gives
        // -2, and the text rises past the line's top.
        line.Baseline = top + std::floor((line.Height - natural.LineHeight()) / 2) + natural.Ascent;
        line.Begin = run.First < clusters.size() ? clusters[run.First].Begin : text_.size();
        const size_t shown = contentEnd(run.First, run.End);
        line.End = shown > run.First ? clusters[shown - 1].End : line.Begin;
        line.FirstGlyph = glyphs_.size();
        line.Ellipsis = run.EllipsisSpan.has_value();

        // One stop per cluster in the run and a closing one, so stops[n - run.First] belongs to
        // cluster n. Unlike line.End they take in the trailing spaces, where a caret can stand
        // too.
        std::vector<Stop> stops;
        int64_t pen = 0;
        auto place = [&](ShapedGlyph const& shaped, uint32_t span, uint32_t cluster) {
            glyphs_.push_back({shaped.Glyph, span, line.X + (pen + shaped.OffsetX) / 64.0,
                               line.Baseline - shaped.OffsetY / 64.0, cluster});
            pen += shaped.Advance;
        };
        // The spans' stretches along the line, for their decorations.
        size_t stretch = run.First;
        for (size_t n = run.First; n < run.End; ++n) {
            // A change of span ends the stretch and draws its strokes. Past `shown` there are only
            // hanging spaces, so changes there are ignored and the stroke after the loop ends at
            // the visible text.
            if (n > stretch && clusters[n].Span != clusters[stretch].Span && n <= shown) {
                decorate(clusters[stretch].Span, stops[stretch - run.First].X, line.X + pen / 64.0,
                         line.Baseline);
                stretch = n;
            }
            stops.push_back({clusters[n].Begin, line.X + pen / 64.0});
            for (size_t g = clusters[n].FirstGlyph; g < clusters[n].GlyphEnd; ++g) {
                place(glyphs[g].Shaped, glyphs[g].Span, uint32_t(clusters[n].Begin));
            }
            // `place` has moved the pen by the glyphs' advances alone; this adds the cluster's
            // letter spacing.
            pen += clusters[n].Spacing;
        }
        stops.push_back(
            {run.End > run.First ? clusters[run.End - 1].End : line.Begin, line.X + pen / 64.0});
        if (stretch < shown) {
            decorate(clusters[stretch].Span, stops[stretch - run.First].X,
                     line.X + (before[shown] - before[run.First]) / 64.0, line.Baseline);
        }
        if (run.EllipsisSpan) {
            // The glyphs of the ellipsis carry kEllipsis in place of a text offset, as they show
            // no character of the text.
            pen = before[shown] - before[run.First];
            const double start = line.X + pen / 64.0;
            for (auto const& shaped : ellipsis(*run.EllipsisSpan)) {
                place(shaped, *run.EllipsisSpan, PositionedGlyph::kEllipsis);
            }
            decorate(*run.EllipsisSpan, start, start + ellipsisUnits(*run.EllipsisSpan) / 64.0,
                     line.Baseline);
        }
        line.GlyphCount = glyphs_.size() - line.FirstGlyph;
        top += line.Height;
        lines_.push_back(line);
        stops_.push_back(std::move(stops));
    }
    size_ = {width, top};
    decorations_.insert(decorations_.end(), lineThroughs.begin(), lineThroughs.end());
}

// Lines and stops are half-open, so a point on a shared edge belongs to the later one. Trailing
// spaces count as their span; points beside the text give nothing.
std::optional<uint32_t> TextLayout::SpanAt(ui::Point point) const {
    for (size_t l = 0; l < lines_.size(); ++l) {
        TextLine const& line = lines_[l];
        if (point.Y < line.Top || point.Y >= line.Top + line.Height) {
            continue;
        }
        auto const& stops = stops_[l];
        for (size_t k = 0; k + 1 < stops.size(); ++k) {
            if (point.X >= stops[k].X && point.X < stops[k + 1].X) {
                // The last span beginning at or before the offset. With beginnings 0, 5, 5, 9 and
                // offset 5 this is span 2, passing over the empty span 1.
                const auto after =
                    std::upper_bound(spanBegin_.begin(), spanBegin_.end(), stops[k].Offset);
                return uint32_t(after - spanBegin_.begin() - 1);
            }
        }
        // The ellipsis has no stops of its own; its last glyph tells the span it was styled by.
        if (line.Ellipsis && point.X >= stops.back().X && point.X < line.X + line.Width) {
            return glyphs_[line.FirstGlyph + line.GlyphCount - 1].Span;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Gives a rectangle of zero width and the line's height. Without any text the first span's height
// is used, so an empty field still has a caret.
ui::Rect TextLayout::Caret(size_t offset) const {
    if (lines_.empty()) {
        if (spans_.empty()) {
            return {};
        }
        const double set = spans_[0].LineHeight;
        return {0, 0, 0, set > 0 ? set : fonts_[0]->Metrics(spans_[0].FontSize).LineHeight()};
    }
    // An offset inside a multi-byte character moves back to its first byte.
    while (offset > 0 && offset < text_.size() && (uint8_t(text_[offset]) & 0xC0) == 0x80) {
        --offset;
    }
    // Finds the last line beginning at or before the offset, so at a wrap the caret stands at the
    // start of the new line, not the end of the old.
    auto line = std::upper_bound(lines_.begin(), lines_.end(), offset,
                                 [](size_t o, TextLine const& l) { return o < l.Begin; });
    if (line != lines_.begin()) {
        --line;
    }
    auto const& stops = stops_[size_t(line - lines_.begin())];
    // Holds when no stop interval contains the offset: at a line break, at the end of the text, or
    // in text cut off by the ellipsis.
    double x = stops.back().X;
    for (size_t k = 0; k + 1 < stops.size(); ++k) {
        if (offset < stops[k].Offset || offset >= stops[k + 1].Offset) {
            continue;
        }
        // Inside a ligature the caret moves by equal shares per character: two characters into a
        // three-character cluster at 10 and 12 wide, it stands at 18. The interval holds at least
        // one character, so the divisor is not 0.
        const double part = double(Characters(text_, stops[k].Offset, offset)) /
                            double(Characters(text_, stops[k].Offset, stops[k + 1].Offset));
        x = stops[k].X + part * (stops[k + 1].X - stops[k].X);
        break;
    }
    return {x, line->Top, 0, line->Height};
}

} // namespace platform::ui::text
