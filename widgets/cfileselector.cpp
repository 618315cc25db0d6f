#include "widgets/cfileselector.h"

#include <windows.h>
#include <commdlg.h>
#include <shlobj.h>

#include "widgets/cframe.h"
#include "widgets/win32/platform.h"

namespace VSTGUI {

CNewFileSelector* CNewFileSelector::create(CFrame* parent, Style style) { return new CNewFileSelector(parent, style); }

void CNewFileSelector::setDefaultExtension(const CFileExtension& ext)
{
    for (std::size_t i = 0; i < extensions_.size(); ++i)
        if (extensions_[i] == ext)
            default_index_ = static_cast<int>(i);
}

bool CNewFileSelector::runModal()
{
    selected_.clear();
    selected_pattern_.clear();
    win32::ensure_com();
    HWND owner = nullptr;
    if (frame_ && frame_->getSystemWindow())
        owner = GetAncestor(static_cast<HWND>(frame_->getSystemWindow()), GA_ROOT);
    const std::wstring title = win32::widen(title_);

    if (style_ == kSelectDirectory) {
        BROWSEINFOW bi{};
        bi.hwndOwner = owner;
        bi.lpszTitle = title.c_str();
        bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
        PIDLIST_ABSOLUTE item = SHBrowseForFolderW(&bi);
        if (!item)
            return false;
        wchar_t path[MAX_PATH] = {};
        const bool ok = SHGetPathFromIDListW(item, path) != FALSE;
        CoTaskMemFree(item);
        if (ok)
            selected_.push_back(win32::narrow(path));
        return ok;
    }

    // Filter pairs: "description (*.ext)" and "*.ext", each NUL-terminated.
    std::wstring filter;
    for (const auto& e : extensions_) {
        const std::wstring pattern = L"*." + win32::widen(e.getExtension());
        filter += win32::widen(e.getDescription()) + L" (" + pattern + L")";
        filter.push_back(L'\0');
        filter += pattern;
        filter.push_back(L'\0');
    }
    filter.push_back(L'\0');

    std::wstring buffer(32768, L'\0');
    const std::wstring name = win32::widen(default_name_);
    name.copy(buffer.data(), std::min<std::size_t>(name.size(), buffer.size() - 1));
    const std::wstring dir = win32::widen(initial_dir_);

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = extensions_.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(default_index_ + 1);
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = static_cast<DWORD>(buffer.size());
    ofn.lpstrInitialDir = dir.empty() ? nullptr : dir.c_str();
    ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    bool ok;
    if (style_ == kSelectSaveFile) {
        // No default extension: the name comes back as typed, and the caller
        // decides from the chosen type what to append.
        ofn.Flags |= OFN_OVERWRITEPROMPT;
        ok = GetSaveFileNameW(&ofn) != FALSE;
    } else {
        ofn.Flags |= OFN_FILEMUSTEXIST;
        if (multiple_)
            ofn.Flags |= OFN_ALLOWMULTISELECT;
        ok = GetOpenFileNameW(&ofn) != FALSE;
    }
    if (!ok)
        return false;
    if (ofn.nFilterIndex >= 1 && ofn.nFilterIndex <= extensions_.size())
        selected_pattern_ = "*." + extensions_[ofn.nFilterIndex - 1].getExtension();
    // Several files: the folder, then each name, then an empty string.
    const wchar_t* p = buffer.c_str();
    const std::wstring first = p;
    p += first.size() + 1;
    if (*p == L'\0') {
        selected_.push_back(win32::narrow(first));
    } else {
        while (*p) {
            const std::wstring file = p;
            selected_.push_back(win32::narrow(first + L"\\" + file));
            p += file.size() + 1;
        }
    }
    return !selected_.empty();
}

} // namespace VSTGUI
