#include "platform/runtime/whole_file.hpp"

#include <fstream>
#include <vector>

#include <fmt/format.h>

namespace platform {

std::string byte_size_text(std::size_t bytes) {
    if (bytes >= mebibyte && bytes % mebibyte == 0) return fmt::format("{} MiB", bytes / mebibyte);
    if (bytes >= 1024 && bytes % 1024 == 0) return fmt::format("{} KiB", bytes / 1024);
    return fmt::format("{} bytes", bytes);
}

WholeFile read_whole_file(const std::filesystem::path& file, std::size_t max_bytes) {
    WholeFile out;
    const std::string name = file.string();
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        out.error = name + ": is a folder, not a file";
        return out;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        out.error = name + ": cannot be read";
        return out;
    }
    const auto too_large = [&] {
        out.bytes.clear();
        out.bytes.shrink_to_fit();
        out.error = fmt::format("{}: larger than the {} such a file may hold", name, byte_size_text(max_bytes));
        return out;
    };
    // A regular file's size refuses it at once or sizes the buffer; the chunked read below still
    // holds the cap for a file that grows meanwhile, and for devices and pipes, which have no size.
    if (std::filesystem::is_regular_file(file, ec)) {
        const auto size = std::filesystem::file_size(file, ec);
        if (!ec && size > max_bytes) return too_large();
        if (!ec) out.bytes.reserve(static_cast<std::size_t>(size));
    }

    // Each chunk is checked before it joins the bytes, so the text never grows past the cap.
    std::vector<char> chunk(64 * 1024);
    while (in) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        if (got > max_bytes - out.bytes.size()) return too_large();
        out.bytes.append(chunk.data(), got);
    }
    if (in.bad()) {
        out.bytes.clear();
        out.error = name + ": read error";
    }
    return out;
}

}  // namespace platform
