#pragma once

#include "platform/mfc/WinTypes.h"

#include <vector>

// A dialog's template, as a resource script describes it: the dialog's id,
// caption, size in dialog units and font, and its controls in tab order.
// Templates are registered by id; a library registers its own while loaded.
enum class DialogItemKind { kButton, kDefaultButton, kCheckBox, kLabel, kEdit, kComboBox, kListBox, kUpDown, kGroupBox, kRadioButton };

struct DialogItemTemplate {
    int id = -1;
    DialogItemKind kind = DialogItemKind::kLabel;
    const char* text = "";
    DWORD style = 0;
    // Position and size in dialog units.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool hidden = false;
};

struct DialogTemplate {
    UINT id = 0;
    const char* caption = "";
    int width = 0; // dialog units
    int height = 0;
    const char* fontName = "MS Sans Serif";
    int fontSize = 8;
    bool resizable = false;
    std::vector<DialogItemTemplate> items;

    // Dialog units of the 8-point dialog font in pixels.
    static int PixelsX(int units) { return units * 3 / 2; }
    static int PixelsY(int units) { return units * 13 / 8; }

    // Registers a template under its id (a later one replaces an earlier);
    // the template must outlive its registration.
    static void Register(const DialogTemplate& dialogTemplate);
    static void Unregister(const DialogTemplate& dialogTemplate);
    // Null when no template has the id.
    static const DialogTemplate* Find(UINT id);
};

// Registers a template for the lifetime of a static object of its library.
class DialogTemplateRegistration {
public:
    explicit DialogTemplateRegistration(const DialogTemplate& dialogTemplate) : m_template(dialogTemplate) {
        DialogTemplate::Register(dialogTemplate);
    }
    ~DialogTemplateRegistration() { DialogTemplate::Unregister(m_template); }
    DialogTemplateRegistration(const DialogTemplateRegistration&) = delete;
    DialogTemplateRegistration& operator=(const DialogTemplateRegistration&) = delete;

private:
    const DialogTemplate& m_template;
};
