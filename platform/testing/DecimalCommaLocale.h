#pragma once

#include <clocale>
#include <string>

// Switches the process's number locale to one that writes decimal commas, as
// the users' hosts may, and back to the one before when it goes. Name() is
// null when no such locale is installed (the test then skips).
class DecimalCommaLocale {
public:
    DecimalCommaLocale() : m_previous(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char* locale : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nl_NL.UTF-8"})
            if (std::setlocale(LC_NUMERIC, locale)) {
                m_name = locale;
                break;
            }
    }
    ~DecimalCommaLocale() { Restore(); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    const char* Name() const { return m_name; }
    void Restore() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }

private:
    std::string m_previous;
    const char* m_name = nullptr;
};
