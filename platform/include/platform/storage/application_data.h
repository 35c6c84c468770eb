#pragma once
// The folders the system keeps for each installed application, and the user's own. An
// application is its package folder: each folder (each install, each copy an app was
// bundled into) has folders of its own, named after the package folder with a hash of its
// real path, under the XDG base directories:
//   local data   $XDG_DATA_HOME/quillet/<id>   (default ~/.local/share/quillet/<id>)
//   cache        $XDG_CACHE_HOME/quillet/<id>  (default ~/.cache/quillet/<id>)
//   temporary    $TMPDIR/quillet-<uid>/<id>    (default /tmp)
// Each is made on first use, readable by its user only. The user's folders (downloads,
// pictures, ...) come from the XDG user directories (~/.config/user-dirs.dirs), else their
// English defaults under the home folder.

#include <filesystem>
#include <string>

namespace platform::storage {

// "<package folder's name>-<8 hex digits>".
std::string ApplicationId();

std::filesystem::path LocalFolder();
std::filesystem::path LocalCacheFolder();
std::filesystem::path TemporaryFolder();
// $XDG_CACHE_HOME/quillet/platform: what the platform keeps for every application alike
// (the scripts' compiled code).
std::filesystem::path PlatformCacheFolder();

enum class UserFolder { Home, Documents, Downloads, Pictures, Music, Videos };
// Not made when missing: it is the user's.
std::filesystem::path UserFolderPath(UserFolder folder);

} // namespace platform::storage
