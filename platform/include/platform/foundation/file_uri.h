#pragma once
// Local files named by URI, as scripts name them: "file:///a/b%20c.pdf",
// "file://localhost/a", "file:/a". Percent escapes decode to the name's own bytes, so a
// name in any encoding the file system holds goes both ways.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::foundation {

// Percent-decodes `text`; nothing when an escape is malformed or decodes to NUL.
std::optional<std::string> PercentDecode(std::string_view text);

// The absolute path a "file:" URI names (another host than "localhost" names none); nothing
// for any other text.
std::optional<std::filesystem::path> FilePathOfUri(std::string_view uri);

// The "file://" URI of `path` made absolute, every byte but letters, digits and "/-_.~"
// percent-encoded.
std::string FileUriOf(std::filesystem::path const& path);

} // namespace platform::foundation
