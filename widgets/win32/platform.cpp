#include "widgets/win32/platform.h"

#include <objbase.h>

#include <algorithm>
#include <cstring>
#include <atomic>
#include <map>
#include <mutex>

#include "core/framework/module.h"
#include "core/framework/strings.h"

namespace VSTGUI::win32 {

void ensure_com()
{
    thread_local bool done = false;
    if (!done) {
        // RPC_E_CHANGED_MODE means the thread already has COM in the other
        // model, which serves as well.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        done = true;
    }
}

namespace {

struct shared_d2d {
    std::mutex lock;
    ID2D1Factory* factory = nullptr;
    std::size_t uses = 0;
};

// Never destroyed: a use that ends during the process's exit still finds it.
shared_d2d& d2d_state()
{
    static shared_d2d& state = *new shared_d2d;
    return state;
}

} // namespace

d2d_use::d2d_use()
{
    shared_d2d& s = d2d_state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (!s.factory) {
        D2D1_FACTORY_OPTIONS options{};
        if (FAILED(D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory), &options,
                                     reinterpret_cast<void**>(&s.factory))))
            s.factory = nullptr;
    }
    ++s.uses;
    factory_ = s.factory;
}

d2d_use::~d2d_use()
{
    shared_d2d& s = d2d_state();
    std::lock_guard<std::mutex> guard(s.lock);
    if (--s.uses == 0 && s.factory) {
        // Render targets and device bitmaps still alive keep their own
        // references; the factory and its device go with the last of them.
        s.factory->Release();
        s.factory = nullptr;
    }
}

bool d2d_use::held()
{
    shared_d2d& s = d2d_state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.factory != nullptr;
}

IDWriteFactory* dwrite_factory()
{
    static IDWriteFactory* factory = [] {
        IDWriteFactory* f = nullptr;
        if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                                       reinterpret_cast<IUnknown**>(&f))))
            f = nullptr;
        return f;
    }();
    return factory;
}

IWICImagingFactory* wic_factory()
{
    ensure_com();
    static IWICImagingFactory* factory = [] {
        IWICImagingFactory* f = nullptr;
        if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, reinterpret_cast<void**>(&f))))
            f = nullptr;
        return f;
    }();
    return factory;
}

HMODULE resource_module()
{
    auto* m = static_cast<HMODULE>(kl1::get_module_handle());
    return m ? m : GetModuleHandleW(nullptr);
}

std::wstring widen(const std::string& utf8) { return kl1::utf8_to_utf16(utf8); }
std::string narrow(const std::wstring& utf16) { return kl1::utf16_to_utf8(utf16); }

std::uint64_t next_target_serial()
{
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

namespace {

bool family_exists(IDWriteFontCollection* fonts, const std::wstring& name)
{
    UINT32 index = 0;
    BOOL exists = FALSE;
    return SUCCEEDED(fonts->FindFamilyName(name.c_str(), &index, &exists)) && exists;
}

// The family to use for a requested name: itself when installed, else the
// first of a few common sans-serif families that is.
std::wstring resolve_family(const std::string& requested)
{
    static std::mutex lock;
    static std::map<std::string, std::wstring> resolved;
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = resolved.find(requested); it != resolved.end())
        return it->second;
    std::wstring result = widen(requested.empty() ? std::string("Arial") : requested);
    com_ptr<IDWriteFontCollection> fonts;
    if (IDWriteFactory* f = dwrite_factory(); f && SUCCEEDED(f->GetSystemFontCollection(fonts.put(), FALSE))) {
        if (!family_exists(fonts.get(), result)) {
            for (const wchar_t* fallback : {L"Arial", L"Liberation Sans", L"Segoe UI", L"DejaVu Sans", L"Tahoma"}) {
                if (family_exists(fonts.get(), fallback)) {
                    result = fallback;
                    break;
                }
            }
        }
    }
    resolved.emplace(requested, result);
    return result;
}

} // namespace

com_ptr<IDWriteTextFormat> text_format(const CFontDesc& font)
{
    com_ptr<IDWriteTextFormat> format;
    IDWriteFactory* f = dwrite_factory();
    if (!f || font.getSize() <= 0)
        return format;
    const std::wstring family = resolve_family(font.getName());
    const auto weight = (font.getStyle() & kBoldFace) ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_NORMAL;
    const auto style = (font.getStyle() & kItalicFace) ? DWRITE_FONT_STYLE_ITALIC : DWRITE_FONT_STYLE_NORMAL;
    if (FAILED(f->CreateTextFormat(family.c_str(), nullptr, weight, style, DWRITE_FONT_STRETCH_NORMAL,
                                   static_cast<FLOAT>(font.getSize()), L"en-us", format.put())))
        format.reset();
    else
        format->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    return format;
}

com_ptr<IDWriteTextLayout> text_layout(const std::string& utf8, const CFontDesc& font)
{
    com_ptr<IDWriteTextLayout> layout;
    com_ptr<IDWriteTextFormat> format = text_format(font);
    if (!format)
        return layout;
    const std::wstring text = widen(utf8);
    if (FAILED(dwrite_factory()->CreateTextLayout(text.c_str(), static_cast<UINT32>(text.size()), format.get(),
                                                  100000.f, 100000.f, layout.put())))
        layout.reset();
    return layout;
}

text_metrics measure(IDWriteTextLayout* layout)
{
    text_metrics m;
    if (!layout)
        return m;
    DWRITE_TEXT_METRICS tm{};
    if (SUCCEEDED(layout->GetMetrics(&tm))) {
        m.width = tm.widthIncludingTrailingWhitespace;
        m.height = tm.height;
    }
    DWRITE_LINE_METRICS line{};
    UINT32 count = 0;
    if (SUCCEEDED(layout->GetLineMetrics(&line, 1, &count)) && count >= 1)
        m.baseline = line.baseline;
    return m;
}

bool decode_png(const void* data, std::size_t size, pixels& out)
{
    out = {};
    IWICImagingFactory* wic = wic_factory();
    // Cheap refusal of anything that is not a PNG at all.
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!wic || !data || size < 8 || size > 0x7fffffff || std::memcmp(data, signature, 8) != 0)
        return false;
    com_ptr<IWICStream> stream;
    com_ptr<IWICBitmapDecoder> decoder;
    com_ptr<IWICBitmapFrameDecode> frame;
    com_ptr<IWICFormatConverter> converter;
    if (FAILED(wic->CreateStream(stream.put())) ||
        FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)), static_cast<DWORD>(size))) ||
        FAILED(wic->CreateDecoderFromStream(stream.get(), &GUID_ContainerFormatPng, WICDecodeMetadataCacheOnDemand,
                                            decoder.put())) ||
        FAILED(decoder->GetFrame(0, frame.put())) || FAILED(wic->CreateFormatConverter(converter.put())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA, WICBitmapDitherTypeNone, nullptr,
                                     0.0, WICBitmapPaletteTypeCustom)))
        return false;
    UINT w = 0, h = 0;
    if (FAILED(converter->GetSize(&w, &h)) || w == 0 || h == 0 || w > 16384 || h > 16384)
        return false;
    pixels p;
    p.width = w;
    p.height = h;
    p.bgra.resize(std::size_t(w) * h * 4);
    if (FAILED(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(p.bgra.size()), p.bgra.data())))
        return false;
    out = std::move(p);
    return true;
}

bool load_png_resource(const std::string& name, pixels& out)
{
    out = {};
    if (name.empty())
        return false;
    HMODULE module = resource_module();
    HRSRC res = FindResourceA(module, name.c_str(), "PNG");
    if (!res)
        return false;
    HGLOBAL handle = LoadResource(module, res);
    const DWORD size = SizeofResource(module, res);
    const void* data = handle ? LockResource(handle) : nullptr;
    return data && size && decode_png(data, size, out);
}

} // namespace VSTGUI::win32
