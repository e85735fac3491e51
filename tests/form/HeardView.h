#pragma once

// A view for the presenter's tests: it keeps every warning and every
// announcement it was given, and closes each warning at once.

#include <string>
#include <vector>

#include "form/FormPresenter.h"

class HeardView : public form::FormView {
public:
    void Draw(const form::FormPicture&) override {}
    bool ShowWarning(const std::string& text) override
    {
        warnings.push_back(text);
        return true;
    }
    void Announce(const std::string& text) override { heard.push_back(text); }

    std::vector<std::string> warnings;
    std::vector<std::string> heard;
};
