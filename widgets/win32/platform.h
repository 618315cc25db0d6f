// The Windows back end of the widget layer: Direct2D, DirectWrite and WIC
// factories, text formats, PNG decoding and the pixel store of bitmaps.
#pragma once

#include <windows.h>
#include <d2d1.h>
#include <dwrite.h>
#include <wincodec.h>

#include <cstdint>
#include <string>
#include <vector>

#include "widgets/cfont.h"
#include "widgets/win32/com_ptr.h"

namespace VSTGUI::win32 {

// The Direct2D factory, shared while anything draws: every frame and
// offscreen context holds a use of it, and the last use to end releases it.
// It must not outlive them: on Wine it owns a Direct3D device with a thread
// of its own, and a device kept to the end of the process (or to the
// unloading of the plug-in file, where nothing may be released) is torn
// down while that thread is cut off, corrupting the heap at exit.
class d2d_use {
public:
    d2d_use();
    ~d2d_use();
    d2d_use(const d2d_use&) = delete;
    d2d_use& operator=(const d2d_use&) = delete;
    // Null when the system cannot make the factory.
    ID2D1Factory* factory() const { return factory_; }
    // Whether any use holds the factory now.
    static bool held();

private:
    ID2D1Factory* factory_ = nullptr;
};

// Process-wide factories, made on first use and kept for the life of the
// process (releasing COM objects while the module unloads is not safe);
// neither owns a thread or a device. Null when the system cannot make them.
IDWriteFactory* dwrite_factory();
IWICImagingFactory* wic_factory();

// The module whose resources the widget layer reads.
HMODULE resource_module();

// A text format for the font, with a family that exists on this system
// (a missing family would lay text out with zero width).
com_ptr<IDWriteTextFormat> text_format(const CFontDesc& font);
com_ptr<IDWriteTextLayout> text_layout(const std::string& utf8, const CFontDesc& font);
// Width including trailing blanks, and the distance from the top to the
// baseline, in points.
struct text_metrics {
    double width = 0;
    double height = 0;
    double baseline = 0;
};
text_metrics measure(IDWriteTextLayout* layout);

// Pixels: premultiplied BGRA, rows packed, top row first.
struct pixels {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> bgra;
};

// Decodes a PNG held in memory; false for anything that is not a readable PNG.
bool decode_png(const void* data, std::size_t size, pixels& out);
// Finds the resource of type "PNG" (name compared without regard to case) and
// decodes it.
bool load_png_resource(const std::string& name, pixels& out);

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);

// Makes sure COM is usable on this thread (WIC and the file dialogs need it).
void ensure_com();

// Colours of an open text field (WM_CTLCOLOREDIT of the frame's window).
LRESULT text_field_colors(HWND field, HDC dc);
// Posted to the frame's window to end typing in the field given as wParam.
constexpr UINT end_text_edit_message = WM_APP + 1;

// Serial numbers of render targets, so that device bitmaps made for one are
// never used with another.
std::uint64_t next_target_serial();

} // namespace VSTGUI::win32
