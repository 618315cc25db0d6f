#include "tools/host-common/picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>

#include "tools/host-common/host_error.h"
#include "tools/host-common/output_files.h"

namespace stand_in {

namespace {

// libpng reports a failure by jumping back to its set-up point: the steps
// that may fail are plain functions with nothing to destroy on the way, and
// everything they fill is owned by their callers.
struct png_failure {
    char text[200] = "";
};

[[noreturn]] void on_png_error(png_structp png, png_const_charp message)
{
    auto* failure = static_cast<png_failure*>(png_get_error_ptr(png));
    std::snprintf(failure->text, sizeof failure->text, "%s", message != nullptr ? message : "broken PNG data");
    png_longjmp(png, 1);
}
void on_png_warning(png_structp, png_const_charp) {}

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

// Big buffers: each call of the C library moves many rows.
file_ptr open_file(const std::filesystem::path& path, const wchar_t* mode)
{
    file_ptr f(_wfopen(path.wstring().c_str(), mode));
    if (f)
        std::setvbuf(f.get(), nullptr, _IOFBF, 1 << 20);
    return f;
}

struct png_reader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_failure failure;
    ~png_reader() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct png_header {
    std::uint64_t stored_row_bytes = 0;   // a row as the file holds it, before expansion
    png_uint_32 width = 0, height = 0;
    int bit_depth = 0;
    bool grey = false;
};

// Every colour type as RGBA of 8 or 16 bits in this machine's byte order,
// samples as stored (no gamma).
bool read_header(png_reader& r, std::FILE* f, png_header& h)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_init_io(r.png, f);
    png_set_sig_bytes(r.png, 8);
    png_set_user_limits(r.png, 32768, 32768);
    png_read_info(r.png, r.info);
    int color_type = 0;
    png_get_IHDR(r.png, r.info, &h.width, &h.height, &h.bit_depth, &color_type, nullptr, nullptr, nullptr);
    h.grey = (color_type & PNG_COLOR_MASK_COLOR) == 0;
    png_set_expand(r.png);
    png_set_gray_to_rgb(r.png);
    if ((color_type & PNG_COLOR_MASK_ALPHA) == 0 && !png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_set_filler(r.png, h.bit_depth == 16 ? 0xffff : 0xff, PNG_FILLER_AFTER);
    h.stored_row_bytes = png_get_rowbytes(r.png, r.info);   // until png_read_update_info
    if (h.bit_depth == 16)
        png_set_swap(r.png);
    else
        h.bit_depth = 8;
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    return png_get_rowbytes(r.png, r.info) == h.width * (h.bit_depth / 2);
}

// Deflate packs at most 1032 bytes into one, so rows (each with its filter
// byte) that need more than that of the whole file cannot all be in it: the
// header lies, and the memory for its pixels is not taken.
std::string more_than_the_data_holds(const std::filesystem::path& path, const png_header& h)
{
    constexpr std::uint64_t deflate_ratio = 1032;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || (h.stored_row_bytes + 1) * h.height <= std::uint64_t{size} * deflate_ratio)
        return {};
    return "it is damaged: its header claims " + std::to_string(h.width) + " x " + std::to_string(h.height)
         + " pixels, more than its " + std::to_string(size) + " bytes of data can hold";
}

bool read_rows(png_reader& r, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(r.png)))
        return false;
    png_read_image(r.png, rows);
    png_read_end(r.png, nullptr);
    return true;
}

// libpng hands its output to write_out, which passes it to the new file;
// a failure there cannot unwind through libpng, so it is kept here and
// thrown again once libpng has returned.
struct png_writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_failure failure;
    file_writer* out = nullptr;
    std::exception_ptr out_failure;
    ~png_writer() { png_destroy_write_struct(&png, &info); }
};

void write_out(png_structp png, png_bytep data, png_size_t size)
{
    auto* w = static_cast<png_writer*>(png_get_io_ptr(png));
    try {
        w->out->write(data, size);
        return;
    } catch (...) {
        w->out_failure = std::current_exception();
    }
    png_error(png, "the file took not all of the data");
}
void flush_out(png_structp) {}

// Fast settings: zlib's quickest level over the Up filter, which keeps
// smooth pictures small at a fraction of the default's time.
constexpr int write_compression = 1;

bool write_rows(png_writer& w, png_uint_32 width, png_uint_32 height, int bits, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(w.png)))
        return false;
    png_set_write_fn(w.png, &w, write_out, flush_out);
    png_set_IHDR(w.png, w.info, width, height, bits, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(w.png, write_compression);
    png_set_filter(w.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(w.png, w.info);
    if (bits == 16)
        png_set_swap(w.png);
    png_write_image(w.png, rows);
    png_write_end(w.png, nullptr);
    return true;
}

} // namespace

picture read_png(const std::filesystem::path& path)
{
    const std::string name = "cannot read the image " + utf8_of(path);
    const file_ptr f = open_file(path, L"rb");
    if (!f)
        throw host_error(name + ": not a readable image file", exit_bad_input);
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, f.get()) != sizeof signature
        || png_sig_cmp(signature, 0, sizeof signature) != 0)
        throw host_error(name + ": not a PNG file", exit_bad_input);

    png_reader r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.failure, on_png_error, on_png_warning);
    r.info = r.png != nullptr ? png_create_info_struct(r.png) : nullptr;
    if (r.info == nullptr)
        throw host_error(name + ": out of memory", exit_bad_input);
    png_header h;
    if (!read_header(r, f.get(), h))
        throw host_error(name + ": " + (r.failure.text[0] != 0 ? r.failure.text : "an unexpected pixel layout"),
                         exit_bad_input);
    if (h.width == 0 || h.height == 0)
        throw host_error(name + ": size " + std::to_string(h.width) + " x " + std::to_string(h.height) +
                             " is out of range",
                         exit_bad_input);
    if (const std::string why = more_than_the_data_holds(path, h); !why.empty())
        throw host_error(name + ": " + why, exit_bad_input);

    picture image;
    image.width = static_cast<int>(h.width);
    image.height = static_cast<int>(h.height);
    image.grey = h.grey;
    image.rgba.resize(static_cast<std::size_t>(h.width) * h.height * 4);
    std::vector<png_byte> bytes(h.bit_depth == 8 ? image.rgba.size() : 0);
    std::vector<png_bytep> rows(h.height);
    for (png_uint_32 y = 0; y < h.height; ++y)
        rows[y] = h.bit_depth == 16 ? reinterpret_cast<png_bytep>(image.at(0, static_cast<int>(y)))
                                    : bytes.data() + static_cast<std::size_t>(y) * h.width * 4;
    if (!read_rows(r, rows.data()))
        throw host_error(name + ": its pixels cannot be decoded (" + r.failure.text + ")", exit_bad_input);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        image.rgba[i] = static_cast<std::uint16_t>(bytes[i] * 257);
    return image;
}

void write_png(file_writer& out, const picture& image, int bits)
{
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4)
        throw host_error("the picture has no pixels", exit_bad_input);
    const auto w = static_cast<png_uint_32>(image.width), h = static_cast<png_uint_32>(image.height);
    std::vector<png_byte> bytes(bits == 8 ? image.rgba.size() : 0);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<png_byte>((image.rgba[i] * 255u + 32767u) / 65535u);
    std::vector<png_bytep> rows(h);
    for (png_uint_32 y = 0; y < h; ++y)
        rows[y] = bits == 8 ? bytes.data() + static_cast<std::size_t>(y) * w * 4
                            : const_cast<png_bytep>(reinterpret_cast<const png_byte*>(image.at(0, static_cast<int>(y))));

    png_writer writer;
    writer.out = &out;
    writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer.failure, on_png_error, on_png_warning);
    writer.info = writer.png != nullptr ? png_create_info_struct(writer.png) : nullptr;
    if (writer.info == nullptr)
        throw host_error("out of memory", exit_bad_input);
    if (!write_rows(writer, w, h, bits == 8 ? 8 : 16, rows.data())) {
        if (writer.out_failure)
            std::rethrow_exception(writer.out_failure);
        throw host_error(std::string("the PNG encoder failed (") + writer.failure.text + ")", exit_bad_input);
    }
}

void write_png(const std::filesystem::path& path, const picture& image, int bits)
{
    replace_file(path, "the image", [&](file_writer& out) { write_png(out, image, bits); });
}

picture make_test_chart(int width, int height)
{
    picture chart;
    chart.width = width;
    chart.height = height;
    chart.rgba.assign(static_cast<std::size_t>(width) * height * 4, 65535);
    auto put = [&](int x, int y, float r, float g, float b) {
        std::uint16_t* p = chart.at(x, y);
        p[0] = static_cast<std::uint16_t>(std::lround(std::clamp(r, 0.0f, 1.0f) * 65535.0f));
        p[1] = static_cast<std::uint16_t>(std::lround(std::clamp(g, 0.0f, 1.0f) * 65535.0f));
        p[2] = static_cast<std::uint16_t>(std::lround(std::clamp(b, 0.0f, 1.0f) * 65535.0f));
        p[3] = 65535;
    };
    auto hue = [](float h, float& r, float& g, float& b) {
        const float k[3] = {5.0f, 3.0f, 1.0f};
        float* out[3] = {&r, &g, &b};
        for (int i = 0; i < 3; ++i) {
            const float t = std::fmod(k[i] + h * 6.0f, 6.0f);
            *out[i] = 1.0f - std::max(0.0f, std::min({t, 4.0f - t, 1.0f}));
        }
    };
    const int sweep = height * 4 / 10;        // hues, light at the top, dark at the bottom
    const int ramps = height * 2 / 10;        // a smooth grey ramp over a stepped one
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width;
            if (y < sweep) {
                float r, g, b;
                hue(u, r, g, b);
                const float v = (y + 0.5f) / sweep;      // 0 top .. 1 bottom
                const float white = std::max(0.0f, 0.5f - v) * 2.0f;
                const float shade = std::min(1.0f, 1.5f - v);
                put(x, y, (r + (1 - r) * white) * shade, (g + (1 - g) * white) * shade, (b + (1 - b) * white) * shade);
            } else if (y < sweep + ramps / 2) {
                put(x, y, u, u, u);
            } else if (y < sweep + ramps) {
                const float step = std::floor(u * 17.0f) / 16.0f;
                put(x, y, step, step, step);
            } else {
                // Two rows of patches: skin tones from pale to deep, then
                // primaries, secondaries and mid tones.
                static const float patches[2][8][3] = {
                    {{0.98f, 0.86f, 0.76f}, {0.94f, 0.76f, 0.64f}, {0.88f, 0.67f, 0.54f}, {0.78f, 0.56f, 0.42f},
                     {0.67f, 0.46f, 0.33f}, {0.55f, 0.36f, 0.25f}, {0.42f, 0.27f, 0.19f}, {0.30f, 0.19f, 0.13f}},
                    {{0.80f, 0.10f, 0.10f}, {0.10f, 0.70f, 0.15f}, {0.12f, 0.20f, 0.80f}, {0.10f, 0.75f, 0.80f},
                     {0.80f, 0.15f, 0.70f}, {0.90f, 0.85f, 0.10f}, {0.45f, 0.55f, 0.35f}, {0.35f, 0.40f, 0.55f}},
                };
                const int band = height - sweep - ramps;
                const int row = std::min(1, (y - sweep - ramps) * 2 / std::max(band, 1));
                const int col = std::min(7, x * 8 / width);
                const int inner_x = x * 8 % width, inner_y = (y - sweep - ramps) * 2 % std::max(band, 1);
                const bool border = inner_x < 8 * 3 || inner_y < 2 * 3;
                const float* c = patches[row][col];
                if (border)
                    put(x, y, 0.18f, 0.18f, 0.18f);
                else
                    put(x, y, c[0], c[1], c[2]);
            }
        }
    }
    return chart;
}

} // namespace stand_in
