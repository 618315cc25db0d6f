// The system's dialog for choosing a file to open or a name to save under,
// with a list of file types.
#pragma once

#include <vector>

#include "widgets/vstguibase.h"

namespace VSTGUI {

class CFrame;

class CFileExtension {
public:
    CFileExtension(const UTF8String& description, const UTF8String& extension, const UTF8String& mimeType = "",
                   int32 macType = 0)
        : description_(description), extension_(extension), mime_type_(mimeType), mac_type_(macType) {}
    const UTF8String& getDescription() const { return description_; }
    const UTF8String& getExtension() const { return extension_; }
    const UTF8String& getMimeType() const { return mime_type_; }
    int32 getMacType() const { return mac_type_; }
    bool operator==(const CFileExtension& o) const { return extension_ == o.extension_ && description_ == o.description_; }

private:
    UTF8String description_, extension_, mime_type_;
    int32 mac_type_;
};

class CNewFileSelector : public CBaseObject {
public:
    enum Style { kSelectFile, kSelectSaveFile, kSelectDirectory };

    // The dialog belongs to the frame's top-level window.
    static CNewFileSelector* create(CFrame* parent = nullptr, Style style = kSelectFile);

    void setTitle(const UTF8String& title) { title_ = title; }
    void setInitialDirectory(const UTF8String& dir) { initial_dir_ = dir; }
    void setDefaultSaveName(const UTF8String& name) { default_name_ = name; }
    void setDefaultExtension(const CFileExtension& ext);
    void setAllowMultiFileSelection(bool state) { multiple_ = state; }
    void addFileExtension(const CFileExtension& ext) { extensions_.push_back(ext); }

    // Shows the dialog and waits for it; true when the user chose something.
    bool runModal();
    uint32 getNumSelectedFiles() const { return static_cast<uint32>(selected_.size()); }
    UTF8StringPtr getSelectedFile(uint32 index) const
    {
        return index < selected_.size() ? selected_[index].c_str() : nullptr;
    }
    // The pattern of the file type chosen in the dialog ("*.cube"), empty
    // when none was offered.
    const UTF8String& getSelectedFilterPattern() const { return selected_pattern_; }

private:
    CNewFileSelector(CFrame* parent, Style style) : frame_(parent), style_(style) {}

    CFrame* frame_;
    Style style_;
    UTF8String title_, initial_dir_, default_name_;
    std::vector<CFileExtension> extensions_;
    int default_index_ = 0;
    bool multiple_ = false;
    std::vector<UTF8String> selected_;
    UTF8String selected_pattern_;
};

} // namespace VSTGUI
