/*
 * Unpacks chosen entries from a ZIP archive held in memory and packs entries into a new one, both
 * through libzip and without touching the disk. Reading reports trouble as a reason in its result,
 * writing throws. Much of the order here follows from libzip's ownership: a source belongs to the
 * caller until an archive has accepted it, and from then on to the archive.
 */
#include "palette/zipfront.h"

#include <zip.h>

#include <memory>
#include <stdexcept>

namespace foreign {

namespace {

// Closes without writing anything back and releases the source the archive took over.
struct Discard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct CloseFile {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct FreeSource {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

} // namespace

ZipRead ReadZip(PaletteBytes bytes, std::initializer_list<std::string_view> wanted) {
    ZipRead read;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves the buffer with the caller: libzip reads straight from these bytes, so they
    // must outlive the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        read.reason = "zu wenig Arbeitsspeicher";
        return read;
    }
    const std::unique_ptr<zip_t, Discard> archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source); // still ours when the open failed
        read.reason = "beschädigt: kein lesbares ZIP-Archiv";
        return read;
    }
    if (zip_get_num_entries(archive.get(), 0) > 0)
        if (const char* first = zip_get_name(archive.get(), 0, ZIP_FL_ENC_GUESS))
            read.first = first;
    // Counts over all entries together, and counts what really comes out, not the sizes the
    // archive states.
    std::size_t unpacked = 0;
    for (const std::string_view name : wanted) {
        const zip_int64_t index = zip_name_locate(archive.get(), std::string(name).c_str(), 0);
        // A missing entry is no failure: it is left out of the result, and the caller has to check
        // which ones came.
        if (index < 0)
            continue;
        const std::unique_ptr<zip_file_t, CloseFile> file(
            zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
        if (!file) {
            read.reason = "beschädigt: " + std::string(name) + " nicht lesbar";
            return read;
        }
        ZipEntry entry;
        entry.name = std::string(name);
        unsigned char chunk[16384];
        while (true) {
            const zip_int64_t got = zip_fread(file.get(), chunk, sizeof chunk);
            if (got < 0) {
                read.reason = "beschädigt: " + std::string(name) + " nicht lesbar";
                return read;
            }
            if (got == 0)
                break;
            unpacked += std::size_t(got);
            // Checked before the chunk is kept, so the entries never hold more than the limit.
            if (unpacked > kForeignMostBytes) {
                read.reason = "zu groß";
                return read;
            }
            entry.bytes.insert(entry.bytes.end(), chunk, chunk + got);
        }
        read.entries.push_back(std::move(entry));
    }
    // Reached only when every wanted entry present was read to its end; the earlier returns give a
    // reason instead and may leave entries already unpacked.
    read.whole = true;
    return read;
}

std::vector<unsigned char> WriteZip(const std::vector<ZipEntry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    // Starts as an empty buffer in memory that libzip enlarges as the archive is written.
    const std::unique_ptr<zip_source_t, FreeSource> target(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target) {
        zip_error_fini(&error);
        throw std::bad_alloc();
    }
    zip_source_keep(target.get()); // the archive's close must leave it to be read
    zip_t* archive = zip_open_from_source(target.get(), ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        // Gives back the extra reference from zip_source_keep, which no archive took over; the
        // pointer's own is released on leaving.
        zip_source_free(target.get());
        throw std::runtime_error("ZIP-Archiv nicht anzulegen");
    }
    for (const ZipEntry& entry : entries) {
        // The bytes are not copied. They are read only when zip_close packs them, so the entries
        // must stay unchanged until then.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        // Covers both a source that could not be made and an entry not accepted, such as a second
        // one of the same name. Only a source that exists and was not accepted is still ours to
        // free.
        if (index < 0) {
            if (data)
                zip_source_free(data);
            zip_discard(archive);
            throw std::runtime_error("ZIP-Archiv nicht anzulegen");
        }
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 entry.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // The packing happens here. A failed close leaves the archive open, so it has to be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("ZIP-Archiv nicht anzulegen");
    }
    std::vector<unsigned char> bytes;
    if (zip_source_open(target.get()) != 0)
        throw std::runtime_error("ZIP-Archiv nicht anzulegen");
    // The length is found by going to the end and asking for the position; reading then needs the
    // way back to the start.
    zip_source_seek(target.get(), 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(target.get());
    zip_source_seek(target.get(), 0, SEEK_SET);
    // A failed tell gives -1, which as a size_t would ask for an enormous buffer.
    bytes.resize(size > 0 ? std::size_t(size) : 0);
    const zip_int64_t got = zip_source_read(target.get(), bytes.data(), bytes.size());
    zip_source_close(target.get());
    // Tested after the close, so the source is closed on either path; a short read throws and no
    // cut-off archive is returned.
    if (got != size)
        throw std::runtime_error("ZIP-Archiv nicht anzulegen");
    return bytes;
}

} // namespace foreign
