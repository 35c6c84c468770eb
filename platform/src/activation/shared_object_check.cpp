/*
 * Checks an ELF file's headers against its real size and describes the first defect found, or
 * returns an empty string. The order matters: identity, class and machine are settled before the
 * other header fields are relied on, and the program header table is known to fit before it is
 * read.
 */
#include "shared_object_check.h"

#include <elf.h>
#include <vector>

namespace platform::activation::detail {

namespace {

#if defined(__x86_64__)
constexpr uint16_t thisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t thisMachine = EM_AARCH64;
#else
#error "Name this machine's ELF machine type."
#endif

// Subtracts instead of adding, because offset + length could wrap for values taken from a file.
// With size 100, offset 90 and length 10 fit, while length 11 does not.
bool Within(uint64_t offset, uint64_t length, uint64_t size) {
    return offset <= size && length <= size - offset;
}

} // namespace

std::string SharedObjectDefect(app::detail::RegularFile const& file) {
    Elf64_Ehdr header{};
    if (!file.ReadAt(0, &header, sizeof header) || header.e_ident[EI_MAG0] != ELFMAG0 ||
        header.e_ident[EI_MAG1] != ELFMAG1 || header.e_ident[EI_MAG2] != ELFMAG2 ||
        header.e_ident[EI_MAG3] != ELFMAG3) {
        return "not an ELF file";
    }
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_machine != thisMachine) {
        return "built for another machine";
    }
    if (header.e_type != ET_DYN) {
        return "not a shared object";
    }
    const uint64_t size = file.Size();
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
        !Within(header.e_phoff, uint64_t(header.e_phnum) * sizeof(Elf64_Phdr), size)) {
        return "its program headers are missing or cut short";
    }
    // A file may have no section headers at all, so a count of zero passes; program headers are
    // required above, since the loader maps by them.
    if (header.e_shnum != 0 &&
        (header.e_shentsize != sizeof(Elf64_Shdr) ||
         !Within(header.e_shoff, uint64_t(header.e_shnum) * sizeof(Elf64_Shdr), size))) {
        return "its section headers are cut short";
    }
    std::vector<Elf64_Phdr> programHeaders(header.e_phnum);
    if (!file.ReadAt(header.e_phoff, programHeaders.data(),
                     programHeaders.size() * sizeof(Elf64_Phdr))) {
        return "its program headers cannot be read";
    }
    for (auto const& segment : programHeaders) {
        // p_filesz is compared, not p_memsz: the part of a segment beyond its file bytes is
        // zero-filled memory and need not be in the file.
        if (segment.p_type == PT_LOAD && !Within(segment.p_offset, segment.p_filesz, size)) {
            return "a loadable segment lies beyond the end of the file";
        }
    }
    return {};
}

} // namespace platform::activation::detail
