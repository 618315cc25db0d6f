// A control listener that writes down what it hears, in order.
#pragma once

#include <string>
#include <vector>

#include "widgets/ccontrol.h"

namespace velora_test {

class recording_listener : public VSTGUI::IControlListener {
public:
    struct event {
        std::string what;   // "begin", "change", "end"
        VSTGUI::CControl* control;
        float value;
        bool operator==(const event&) const = default;
    };
    void valueChanged(VSTGUI::CControl* c) override { events.push_back({"change", c, c->getValue()}); }
    void controlBeginEdit(VSTGUI::CControl* c) override { events.push_back({"begin", c, c->getValue()}); }
    void controlEndEdit(VSTGUI::CControl* c) override { events.push_back({"end", c, c->getValue()}); }

    std::vector<std::string> kinds() const
    {
        std::vector<std::string> k;
        for (const auto& e : events)
            k.push_back(e.what);
        return k;
    }
    std::vector<event> events;
};

} // namespace velora_test
