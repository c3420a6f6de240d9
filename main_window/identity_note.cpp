// SPDX-FileCopyrightText: 2026 nupera-bench authors
//
// SPDX-License-Identifier: MIT

// The identity record in the program file itself, as an ELF note that standard tools show:
// `readelf -n nupera-bench` prints it under "Packaging Metadata", and crash reports
// (systemd-coredump) name the program and version from it.

#include "identity.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t padded(std::size_t size) {
    return (size + 3) & ~std::size_t{3};
}

// The note's owner and type, as the freedesktop.org package-metadata note defines them.
constexpr char kOwner[] = "FDO";
constexpr std::uint32_t kPackagingMetadata = 0xcafe1a7e;

struct PackageNote {
    std::uint32_t ownerSize;
    std::uint32_t descriptionSize;
    std::uint32_t type;
    char owner[padded(sizeof kOwner)];
    char description[padded(sizeof identity::kPackageMetadata)];
};

constexpr PackageNote makeNote() {
    PackageNote note{sizeof kOwner, sizeof identity::kPackageMetadata, kPackagingMetadata, {}, {}};
    for (std::size_t i = 0; i < sizeof kOwner; ++i) {
        note.owner[i] = kOwner[i];
    }
    for (std::size_t i = 0; i < sizeof identity::kPackageMetadata; ++i) {
        note.description[i] = identity::kPackageMetadata[i];
    }
    return note;
}

// The assembler gives a section named .note.* the ELF note type; the linker puts it with the
// other notes in the program's note segment.
[[gnu::used,
  gnu::section(".note.package")]] alignas(4) constexpr PackageNote kPackageNote = makeNote();

} // namespace
