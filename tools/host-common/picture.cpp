#include "tools/host-common/picture.h"

#include <windows.h>
#include <wincodec.h>
#include <objbase.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/host-common/host_error.h"

namespace stand_in {

namespace {

template <typename T>
struct com_ptr {
    T* p = nullptr;
    ~com_ptr()
    {
        if (p)
            p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
};

struct com_session {
    bool owned;
    com_session() : owned(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
    ~com_session()
    {
        if (owned)
            CoUninitialize();
    }
};

// The system's words for a failure where it has them, and the number.
std::string hresult_text(HRESULT hr)
{
    char number[32];
    std::snprintf(number, sizeof number, "0x%08lx", static_cast<unsigned long>(hr));
    if (hr == WINCODEC_ERR_COMPONENTNOTFOUND || hr == WINCODEC_ERR_UNKNOWNIMAGEFORMAT)
        return std::string("no image codec reads it, ") + number;
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                   static_cast<DWORD>(hr), 0, text, sizeof text, nullptr);
    std::string words(text, n);
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == '.'))
        words.pop_back();
    return words.empty() ? std::string(number) : words + ", " + number;
}

void need(HRESULT hr, const std::string& what, int code)
{
    if (FAILED(hr))
        throw host_error(what + " (" + hresult_text(hr) + ")", code);
}

} // namespace

picture read_png(const std::filesystem::path& path)
{
    com_session com;
    const std::string name = "cannot read the image " + utf8_of(path);
    com_ptr<IWICImagingFactory> factory;
    need(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.out())),
         name + ": no image codecs", exit_bad_input);
    com_ptr<IWICBitmapDecoder> decoder;
    need(factory->CreateDecoderFromFilename(path.wstring().c_str(), nullptr, GENERIC_READ,
                                            WICDecodeMetadataCacheOnDemand, decoder.out()),
         name + ": not a readable image file", exit_bad_input);
    com_ptr<IWICBitmapFrameDecode> source;
    need(decoder->GetFrame(0, source.out()), name + ": no picture in it", exit_bad_input);
    UINT w = 0, h = 0;
    need(source->GetSize(&w, &h), name, exit_bad_input);
    if (w == 0 || h == 0 || w > 32768 || h > 32768)
        throw host_error(name + ": size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range",
                         exit_bad_input);
    picture image;
    image.width = static_cast<int>(w);
    image.height = static_cast<int>(h);
    image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    const std::string undecodable = name + ": its pixels cannot be decoded";

    // 16-bit RGB(A) and grey files are taken as they are; everything else
    // through the codecs' 8-bit BGRA, which every converter offers.
    WICPixelFormatGUID format{};
    need(source->GetPixelFormat(&format), name, exit_bad_input);
    if (format == GUID_WICPixelFormat16bppGray) {
        std::vector<std::uint16_t> grey(static_cast<std::size_t>(w) * h);
        need(source->CopyPixels(nullptr, w * 2, static_cast<UINT>(grey.size() * 2), reinterpret_cast<BYTE*>(grey.data())),
             undecodable, exit_bad_input);
        for (std::size_t i = 0; i < grey.size(); ++i) {
            std::fill_n(&image.rgba[i * 4], 3, grey[i]);
            image.rgba[i * 4 + 3] = 65535;
        }
        return image;
    }
    if (format == GUID_WICPixelFormat64bppRGBA) {
        need(source->CopyPixels(nullptr, w * 8, static_cast<UINT>(image.rgba.size() * 2),
                                reinterpret_cast<BYTE*>(image.rgba.data())),
             undecodable, exit_bad_input);
        return image;
    }
    if (format == GUID_WICPixelFormat48bppRGB) {
        std::vector<std::uint16_t> rgb(static_cast<std::size_t>(w) * h * 3);
        need(source->CopyPixels(nullptr, w * 6, static_cast<UINT>(rgb.size() * 2), reinterpret_cast<BYTE*>(rgb.data())),
             undecodable, exit_bad_input);
        for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
            std::copy_n(&rgb[i * 3], 3, &image.rgba[i * 4]);
            image.rgba[i * 4 + 3] = 65535;
        }
        return image;
    }
    com_ptr<IWICFormatConverter> converter;
    need(factory->CreateFormatConverter(converter.out()), name, exit_bad_input);
    need(converter->Initialize(source.p, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                               WICBitmapPaletteTypeCustom),
         name + ": its pixel format cannot be converted", exit_bad_input);
    std::vector<BYTE> bgra(static_cast<std::size_t>(w) * h * 4);
    need(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(bgra.size()), bgra.data()), undecodable,
         exit_bad_input);
    for (std::size_t i = 0, n = static_cast<std::size_t>(w) * h; i < n; ++i) {
        image.rgba[i * 4 + 0] = static_cast<std::uint16_t>(bgra[i * 4 + 2] * 257);
        image.rgba[i * 4 + 1] = static_cast<std::uint16_t>(bgra[i * 4 + 1] * 257);
        image.rgba[i * 4 + 2] = static_cast<std::uint16_t>(bgra[i * 4 + 0] * 257);
        image.rgba[i * 4 + 3] = static_cast<std::uint16_t>(bgra[i * 4 + 3] * 257);
    }
    return image;
}

namespace {

// Encodes the picture as PNG into a stream; 16-bit samples are swapped
// first when `swap16` is set.
void encode_png(IWICImagingFactory* factory, IStream* stream, const picture& image, int bits, bool swap16,
                const std::string& name)
{
    com_ptr<IWICBitmapEncoder> encoder;
    need(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()), name, exit_bad_input);
    need(encoder->Initialize(stream, WICBitmapEncoderNoCache), name, exit_bad_input);
    com_ptr<IWICBitmapFrameEncode> frame_encoder;
    need(encoder->CreateNewFrame(frame_encoder.out(), nullptr), name, exit_bad_input);
    need(frame_encoder->Initialize(nullptr), name, exit_bad_input);
    const UINT w = static_cast<UINT>(image.width), h = static_cast<UINT>(image.height);
    need(frame_encoder->SetSize(w, h), name, exit_bad_input);
    const WICPixelFormatGUID wanted = bits == 8 ? GUID_WICPixelFormat32bppBGRA : GUID_WICPixelFormat64bppRGBA;
    WICPixelFormatGUID format = wanted;
    need(frame_encoder->SetPixelFormat(&format), name, exit_bad_input);
    if (format != wanted)
        throw host_error(name + ": the PNG codec cannot write " + std::to_string(bits) + "-bit RGBA", exit_bad_input);
    if (bits == 8) {
        std::vector<BYTE> bytes(image.rgba.size());
        for (std::size_t i = 0; i < bytes.size(); i += 4)
            for (int c = 0; c < 4; ++c)
                bytes[i + (c == 3 ? 3 : 2 - c)] = static_cast<BYTE>((image.rgba[i + c] * 255u + 32767u) / 65535u);
        need(frame_encoder->WritePixels(h, w * 4, static_cast<UINT>(bytes.size()), bytes.data()), name,
             exit_bad_input);
    } else {
        std::vector<std::uint16_t> samples = image.rgba;
        if (swap16)
            for (auto& v : samples)
                v = static_cast<std::uint16_t>((v >> 8) | (v << 8));
        need(frame_encoder->WritePixels(h, w * 8, static_cast<UINT>(samples.size() * 2),
                                        reinterpret_cast<BYTE*>(samples.data())),
             name, exit_bad_input);
    }
    need(frame_encoder->Commit(), name, exit_bad_input);
    need(encoder->Commit(), name, exit_bad_input);
}

// Some PNG codecs (Wine 8's among them) store 16-bit samples in the
// machine's byte order instead of the file's: one pixel encoded into memory
// and decoded again tells, and such samples are swapped before writing.
bool encoder_needs_swap(IWICImagingFactory* factory)
{
    static const bool swap = [factory] {
        picture probe;
        probe.width = probe.height = 1;
        probe.rgba = {0x0102, 0x0304, 0x0506, 0xffff};
        com_ptr<IStream> stream;
        if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out())))
            return false;
        try {
            encode_png(factory, stream.p, probe, 16, false, "probe");
        } catch (const host_error&) {
            return false;
        }
        LARGE_INTEGER zero{};
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        com_ptr<IWICBitmapDecoder> decoder;
        com_ptr<IWICBitmapFrameDecode> frame;
        std::uint16_t back[4] = {};
        if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out()))
            || FAILED(decoder->GetFrame(0, frame.out()))
            || FAILED(frame->CopyPixels(nullptr, 8, sizeof back, reinterpret_cast<BYTE*>(back))))
            return false;
        return back[0] == 0x0201;
    }();
    return swap;
}

} // namespace

void write_png(const std::filesystem::path& path, const picture& image, int bits)
{
    com_session com;
    const std::string name = "cannot write the image " + utf8_of(path);
    com_ptr<IWICImagingFactory> factory;
    need(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(factory.out())),
         name, exit_bad_input);
    const bool swap16 = bits == 16 && encoder_needs_swap(factory.p);
    com_ptr<IWICStream> stream;
    need(factory->CreateStream(stream.out()), name, exit_bad_input);
    need(stream->InitializeFromFilename(path.wstring().c_str(), GENERIC_WRITE), name, exit_bad_input);
    encode_png(factory.p, stream.p, image, bits, swap16, name);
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
