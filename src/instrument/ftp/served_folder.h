#pragma once
// The served folder, reached through one descriptor: every name is taken relative to it, never
// through a symbolic link, as bytes (no text conversion), and a file is checked on the descriptor
// that is then read or written, so nothing can be swapped between the check and the use.
#include "instrument/ftp/ftp_protocol.h"
#include "platform/link/file_descriptor.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vk::instrument::ftp {

// An upload is written to a temporary in the served folder named ".vkdoran-upload-", 32 lower-case
// hexadecimal digits, then ".part" (53 bytes): hidden, recognisable, and longer than any name a
// command may carry (kMaxNameLength), so that no client can name it and no file a client stored
// bears it. ServedFolder neither lists, reads nor stores over such a name all the same, and the
// server removes those a killed run left behind when it starts. Whether `name` has that form.
bool isUploadTemporary(std::string_view name);

class ServedFolder {
public:
    // Opens the folder; valid() is false when it cannot be opened.
    explicit ServedFolder(const std::filesystem::path& folder);
    bool valid() const { return dir_.valid(); }

    // The plain file `name` directly inside the folder, opened for reading (not through a
    // symbolic link); nothing when there is none.
    link::FileDescriptor openForReading(const std::string& name) const;
    // The size and date of the plain file `name`; nothing when there is none.
    std::optional<FileFacts> facts(const std::string& name) const;
    // The names of the plain files, sorted.
    std::vector<std::string> plainFileNames() const;
    // Whether `name` may be stored: absent, or a plain file (not a link, not a folder).
    bool storable(const std::string& name) const;
    // Removes the upload temporaries that a run killed during a store left behind: plain files
    // whose name has exactly the temporary's form, nothing else. Only while no store runs.
    void removeUploadTemporaries() const;

    int descriptor() const { return dir_.get(); }

private:
    link::FileDescriptor dir_;
};

// A file being stored: a new temporary beside the target, which replaces the target only on
// commit(); an uncommitted temporary is removed when this ends.
class StoreTarget {
public:
    // Creates the temporary in `folder` for `name`; valid() is false when it cannot.
    StoreTarget(const ServedFolder& folder, std::string name);
    ~StoreTarget();
    StoreTarget(StoreTarget&&) noexcept;
    StoreTarget& operator=(StoreTarget&&) = delete;
    StoreTarget(const StoreTarget&) = delete;
    StoreTarget& operator=(const StoreTarget&) = delete;

    bool valid() const { return file_.valid(); }
    // Writes all of `bytes`; false on a write error.
    bool write(const char* bytes, std::size_t size);
    // Flushes the temporary and puts it in place of the target (the name itself, never what a
    // link there points to). False when that fails (the temporary is then removed).
    bool commit();

private:
    void discard();

    link::FileDescriptor dir_;
    std::string name_;
    std::string temporary_;
    link::FileDescriptor file_;
};

} // namespace vk::instrument::ftp
