#pragma once
// The version identity of a file: what tells one version of a shared file
// from the next. A share may keep modification times in whole seconds (or
// two), so a change within that time leaves the time as it was; the size and
// the file's id on its volume change with it, since every save puts a new
// file there by renaming. Any difference counts as a change.
//
// POSIX: st_mtim, st_size, st_dev and st_ino of stat().
// Windows: GetFileInformationByHandle on a handle opened with
// FILE_READ_ATTRIBUTES: ftLastWriteTime, nFileSizeHigh/Low,
// dwVolumeSerialNumber and nFileIndexHigh/Low (FILE_ID_INFO where the
// volume has 128-bit ids); a share that reports no index gives 0, and the
// time and the size still tell.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace carvesta::piattaforma {

using TempoFile = std::chrono::nanoseconds;  // since the epoch, as the file system keeps it

struct IdentitaFile {
    TempoFile modifica{};
    std::uint64_t dimensione = 0;
    std::uint64_t volume = 0;
    std::uint64_t indice = 0;

    bool operator==(const IdentitaFile&) const = default;
};

// The identity of the file at the path, following links; none when its
// metadata cannot be read (missing file, no access).
std::optional<IdentitaFile> identita_file(const std::string& percorso);

}  // namespace carvesta::piattaforma
