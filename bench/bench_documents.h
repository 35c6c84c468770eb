#pragma once
// The generated documents the benchmarks open, written once per process into a
// temporary folder: pages of varied prose, the size of US Letter, so that rendering,
// compressing and parsing them costs what a real manual's text pages cost.

#include <filesystem>

namespace bench {

// 612 × 792 points, about fifty lines of 10-point prose.
constexpr float kPageWidth = 612;
constexpr float kPageHeight = 792;

// More distinct pages than the engine keeps parsed, so that cycling through them makes
// every render a first render.
constexpr int kTextDocumentPages = 48;
std::filesystem::path const& TextDocument();

std::filesystem::path const& OnePageDocument();

// A short manual, opened while a long one is still being previewed.
constexpr int kShortDocumentPages = 52;
std::filesystem::path const& ShortDocument();

constexpr int kLongDocumentPages = 2000;
std::filesystem::path const& LongDocument();

// The long document's prose with a word none of it uses, kFindWord, at the foot of every
// tenth page (the sixth, the sixteenth, …): a search for it finds kFindMatches.
constexpr char const* kFindWord = "quillwort";
constexpr int kFindMatches = kLongDocumentPages / 10;
std::filesystem::path const& FindDocument();

} // namespace bench
