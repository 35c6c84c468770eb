# Libraries from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(pugixml REQUIRED)
find_package(PNG REQUIRED)
find_package(nlohmann_json REQUIRED)
pkg_check_modules(LZ4 REQUIRED IMPORTED_TARGET liblz4)
# The window on a display, its events and input.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
# Xlib, which SDL runs on X: the window's title properties, its error handler, and the
# tests that drive windows as other programs do.
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
# Text is shaped and rasterised by the system's shared HarfBuzz and FreeType. Debian's
# MuPDF is built against these same libraries (its archives define none of their
# symbols, only call them), so the platform and MuPDF share one copy of each.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
# Font families, weights and slants are found among the system's fonts by fontconfig.
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Networking (HTTP, TLS, WebSocket's handshake) and the digests of files.
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(LIBCRYPTO REQUIRED IMPORTED_TARGET libcrypto)
# Key-value storage.
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)

# MuPDF ships as static archives; its third-party code is split between its own
# archive and Debian's shared libraries.
find_library(MUPDF_LIB NAMES libmupdf.a mupdf REQUIRED)
find_library(MUPDF_THIRD_LIB NAMES libmupdf-third.a mupdf-third REQUIRED)
add_library(mupdf INTERFACE)
target_link_libraries(mupdf INTERFACE
  ${MUPDF_LIB} ${MUPDF_THIRD_LIB}
  harfbuzz freetype jbig2dec jpeg openjp2 z gumbo mujs m)
# libplatform keeps its copy of MuPDF to itself, so a program that links MuPDF too
# (the test fixtures write PDFs with it) gets a second, independent copy instead of
# binding half of its calls into the library's.
target_link_options(mupdf INTERFACE "LINKER:--exclude-libs,libmupdf.a:libmupdf-third.a")
