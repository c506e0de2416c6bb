/*
 * Checks that a written .xlsx file, which is a ZIP container, is whole. It finds the
 * end-of-central-directory record, walks every central directory entry and follows each one to its
 * local header. It then extracts the part's data, either stored or raw-deflated through zlib. An
 * XML part must be a complete document, and any other part must be non-empty. Every read goes
 * through Bytes, so a truncated or damaged container yields false rather than a read past its end.
 * The name of the first failing part is returned in `part`, which stays empty when the failure
 * lies in the container's own structure.
 */
#include "export/XlsxPackageCheck.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <zlib.h>

#include "platform/files/RegularFile.h"

namespace {

// These are the ZIP format's record signatures and the fixed sizes of its records. kLongestComment
// is the largest archive comment, which bounds how far the end record can sit before the end of
// the file. The last two values are ZIP's compression method numbers.
constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr std::uint32_t kLocalHeader = 0x04034b50;
constexpr std::size_t kEndOfDirectorySize = 22;
constexpr std::size_t kDirectoryEntrySize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr int kStored = 0;
constexpr int kDeflated = 8;

// Little-endian numbers of the container, nullopt past its end.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : m_bytes(bytes) {}

    // The test `width > size - at` avoids overflowing `at + width`. Bytes are gathered from the
    // highest index down, so the first byte ends up least significant: bytes 01 02 with width 2
    // give 0x0201. It is only called with widths 2 and 4, which fit the 32-bit result.
    std::optional<std::uint32_t> Read(std::size_t at, std::size_t width) const {
        if (at > m_bytes.size() || width > m_bytes.size() - at)
            return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = width; i-- > 0;)
            value = (value << 8) | static_cast<unsigned char>(m_bytes[at + i]);
        return value;
    }
    // Returns a view into the container, with the same bounds rule as Read.
    std::optional<std::string_view> Slice(std::size_t at, std::size_t size) const {
        if (at > m_bytes.size() || size > m_bytes.size() - at)
            return std::nullopt;
        return m_bytes.substr(at, size);
    }
    std::size_t Size() const { return m_bytes.size(); }

private:
    std::string_view m_bytes;
};

// Scans backward from the last offset where a 22-byte record fits, going at most the longest
// comment's length further back, and returns the signature nearest the end. With a 100-byte file,
// `last` is 78 and `first` is 0, and offsets 78 down to 0 are tried. The loop form `at = last + 1;
// at-- > first` makes both ends inclusive without an unsigned underflow.
std::optional<std::size_t> EndOfDirectory(const Bytes& bytes) {
    if (bytes.Size() < kEndOfDirectorySize)
        return std::nullopt;
    const std::size_t last = bytes.Size() - kEndOfDirectorySize;
    const std::size_t first = last > kLongestComment ? last - kLongestComment : 0;
    for (std::size_t at = last + 1; at-- > first;)
        if (bytes.Read(at, 4) == kEndOfDirectory)
            return at;
    return std::nullopt;
}

// Deflate packs at most about 1032 bytes into one: a larger size is a damaged record, not a
// reason to reserve gigabytes.
constexpr std::size_t kLargestRatio = 1032;

// zlib counts in uInt, so larger sizes are refused. The ratio bound caps the declared size: 10
// compressed bytes allow at most 10 × 1032 + 1032 = 11352. -MAX_WBITS selects raw deflate, because
// ZIP entries carry no zlib header.
std::optional<std::string> Inflated(std::string_view compressed, std::size_t size) {
    if (compressed.size() > std::numeric_limits<uInt>::max() || size > std::numeric_limits<uInt>::max() ||
        size > compressed.size() * kLargestRatio + kLargestRatio)
        return std::nullopt;
    std::string out(size, '\0');
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return std::nullopt;
    // zlib's input pointer is not const, but inflate only reads through it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&stream, Z_FINISH);
    // The result counts only when the stream ends exactly at the declared size. A buffer that is
    // too small stops inflate before Z_STREAM_END, and a shorter output fails the total_out test.
    // inflateEnd runs in both cases.
    const bool whole = result == Z_STREAM_END && stream.total_out == size;
    inflateEnd(&stream);
    if (!whole)
        return std::nullopt;
    return out;
}

// The suffix test is case-sensitive, so "X.XML" is treated as a non-XML part.
bool IsXmlPart(std::string_view name) { return name.ends_with(".xml") || name.ends_with(".rels"); }

// A root element's name ends at whitespace, '/' or '>'.
bool IsNameCharacter(char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '/' && c != '>'; }

// "<?xml ...?>", then an element that is closed at the very end: "</name>" or an empty "<name/>".
bool XmlComplete(std::string_view text) {
    // Trailing whitespace is trimmed first. The text must start exactly with "<?xml". The loop
    // then skips each further "<?...>" or "<!...>" after the declaration until it reaches the
    // first element. A '>' that is never found leaves `open` as npos and the text is refused.
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    if (!text.starts_with("<?xml") || last == std::string_view::npos)
        return false;
    text = text.substr(0, last + 1);
    std::size_t open = text.find("?>");
    while (open != std::string_view::npos) {
        open = text.find('<', open);
        if (open == std::string_view::npos || open + 1 >= text.size())
            return false;
        if (text[open + 1] != '?' && text[open + 1] != '!')
            break;
        open = text.find('>', open);
    }
    if (open == std::string_view::npos)
        return false;
    // Example: `<?xml version="1.0"?><Types a="b"></Types>` reads the root "Types" and requires
    // the text to end with "</Types>". A file cut off at "</Typ" fails. A self-closing root such
    // as "<Types/>" must be the very last thing in the text. The size test keeps the closing tag
    // after the opening tag's '>'.
    std::size_t end = open + 1;
    while (end < text.size() && IsNameCharacter(text[end]))
        ++end;
    const std::string_view root = text.substr(open + 1, end - open - 1);
    const std::size_t tagEnd = text.find('>', end);
    if (root.empty() || tagEnd == std::string_view::npos)
        return false;
    if (text[tagEnd - 1] == '/')
        return tagEnd == text.size() - 1;
    const std::string closing = "</" + std::string(root) + ">";
    return text.size() >= tagEnd + 1 + closing.size() && text.ends_with(closing);
}

// The part's bytes as stored, nullopt when they cannot be read whole.
std::optional<std::string> PartContent(const Bytes& bytes, std::size_t entry, std::string_view& name) {
    // These offsets are ZIP's central-entry fields: method, compressed size, uncompressed size,
    // name length and local header offset. The sizes come from the central directory, which holds
    // them even when a local header defers them to a data descriptor.
    const auto method = bytes.Read(entry + 10, 2);
    const auto compressedSize = bytes.Read(entry + 20, 4);
    const auto size = bytes.Read(entry + 24, 4);
    const auto nameLength = bytes.Read(entry + 28, 2);
    const auto local = bytes.Read(entry + 42, 4);
    if (!method || !compressedSize || !size || !nameLength || !local)
        return std::nullopt;
    const auto entryName = bytes.Slice(entry + kDirectoryEntrySize, *nameLength);
    if (!entryName)
        return std::nullopt;
    // The name is set before the local header is checked, so a later failure still reports which
    // part failed.
    name = *entryName;
    // The data starts after the local header's own name and extra fields, which may differ in
    // length from the central entry's fields.
    const auto localNameLength = bytes.Read(*local + 26, 2);
    const auto localExtraLength = bytes.Read(*local + 28, 2);
    if (bytes.Read(*local, 4) != kLocalHeader || !localNameLength || !localExtraLength)
        return std::nullopt;
    const auto data = bytes.Slice(*local + kLocalHeaderSize + *localNameLength + *localExtraLength, *compressedSize);
    if (!data)
        return std::nullopt;
    // A stored part must have equal compressed and uncompressed sizes. Any method other than
    // stored or deflated yields nullopt.
    if (*method == kStored)
        return *compressedSize == *size ? std::optional<std::string>(std::string(*data)) : std::nullopt;
    if (*method == kDeflated)
        return Inflated(*data, *size);
    return std::nullopt;
}

} // namespace

// An unreadable file yields false with `part` left empty.
bool XlsxPackageCheck::Complete(const std::string& path, std::string& part) {
    part.clear();
    std::string bytes;
    int error = 0;
    if (!RegularFile::Read(path, bytes, error))
        return false;
    return CompleteBytes(bytes, part);
}

bool XlsxPackageCheck::CompleteBytes(const std::string& container, std::string& part) {
    part.clear();
    const Bytes bytes(container);
    const std::optional<std::size_t> end = EndOfDirectory(bytes);
    if (!end)
        return false;
    // Offset 10 of the end record holds the total number of entries and offset 16 the directory's
    // start. A directory with no entries counts as incomplete.
    const auto entries = bytes.Read(*end + 10, 2);
    const auto directory = bytes.Read(*end + 16, 4);
    if (!entries || !directory || *entries == 0)
        return false;
    std::size_t entry = *directory;
    for (std::uint32_t i = 0; i < *entries; ++i) {
        const auto nameLength = bytes.Read(entry + 28, 2);
        const auto extraLength = bytes.Read(entry + 30, 2);
        const auto commentLength = bytes.Read(entry + 32, 2);
        if (bytes.Read(entry, 4) != kDirectoryEntry || !nameLength || !extraLength || !commentLength)
            return false;
        std::string_view name;
        const std::optional<std::string> content = PartContent(bytes, entry, name);
        // Only XML parts are checked for completeness. Any other part, such as an image, passes as
        // long as it is not empty.
        const bool complete = content && (IsXmlPart(name) ? XmlComplete(*content) : !content->empty());
        if (!complete) {
            part = std::string(name);
            return false;
        }
        // The next entry follows the fixed 46 bytes plus this entry's variable-length name, extra
        // field and comment.
        entry += kDirectoryEntrySize + *nameLength + *extraLength + *commentLength;
    }
    return true;
}
