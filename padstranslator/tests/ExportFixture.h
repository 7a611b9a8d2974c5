#pragma once

#include "padstranslator/export/CExportPads.h"
#include "platform/corlow/CLayer.h"
#include "platform/corlow/CSymbol.h"
#include "platform/corlow/DesignStyles.h"
#include "platform/merrowby/ErrorReport.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An export writing into a scratch file, whose text the test reads back.
class ExportOutput {
public:
    explicit ExportOutput(int exportType = ExportPcbSymbolLibrary) {
        m_exporter.SetExportType(exportType);
        m_exporter.SelectNumberFormat("Thou (Mils)", nullptr);
        EXPECT_TRUE(m_exporter.Writer().Open(CString(Path())));
    }

    CExportPads& Export() { return m_exporter; }
    CExportWriter& Writer() { return m_exporter.Writer(); }
    std::string Path() const { return m_folder / "out.txt"; }
    const ScratchFolder& Folder() const { return m_folder; }

    // Closes the file and answers its bytes as written.
    std::string Raw() {
        if (Writer().IsOpen()) Writer().Close();
        return ScratchFolder::ReadFile(Path());
    }
    // The same with "\r\n" read as "\n".
    std::string Text() {
        std::string raw = Raw(), text;
        for (std::size_t i = 0; i < raw.size(); ++i)
            if (!(raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) text += raw[i];
        return text;
    }

private:
    ScratchFolder m_folder;
    CExportPads m_exporter;
};

// The messages of the suite's error report while it lives.
class ReportedMessages {
public:
    ReportedMessages() {
        merrowby::SetMessageHandler([this](const merrowby::JobMessage& m) { m_messages.push_back(m); });
    }
    ~ReportedMessages() { merrowby::SetMessageHandler(nullptr); }
    ReportedMessages(const ReportedMessages&) = delete;
    ReportedMessages& operator=(const ReportedMessages&) = delete;
    const std::vector<merrowby::JobMessage>& All() const { return m_messages; }

private:
    std::vector<merrowby::JobMessage> m_messages;
};

// Writes the source file of the export type to the target through the
// export driver, expecting no message, and answers the file's bytes.
inline std::string ExportSourceFile(int exportType, const std::string& source, const std::string& target) {
    ReportedMessages messages;
    CExportPads exporter;
    exporter.SetSource(exportType, CString(source), false);
    EXPECT_EQ(exporter.Start(CString(target), nullptr), 2);
    EXPECT_TRUE(messages.All().empty());
    return ScratchFolder::ReadFile(target);
}

// The text with its carriage returns taken out.
inline std::string WithoutCarriageReturns(const std::string& raw) {
    std::string text;
    for (char ch : raw)
        if (ch != '\r') text += ch;
    return text;
}

// Lengths in mils as database units.
constexpr int Mil(int mils) {
    return mils * 2540;
}

// Builds symbols with the styles and layers they refer to, kept alive here.
class SymbolBuilder {
public:
    SymbolBuilder() : m_symbol(std::make_unique<CSymbol>("S", 0)) {}

    CPadStyle& Style(int shape = 0, int size = Mil(60), int hole = 0) {
        CPadShapeValues values;
        values.shape = shape;
        values.size = size;
        m_styles.push_back(std::make_unique<CPadStyle>(CString::Formatted("PS%d", static_cast<int>(m_styles.size())),
                                                       values, hole, hole > 0));
        return *m_styles.back();
    }
    CFreePad& Pad(int number, CPoint position, const CPadStyle& style, int angle = 0) {
        CFreePad* pad = m_symbol->AddPad(std::make_unique<CFreePad>(number, position, &style));
        pad->SetAngle(CAngle(angle));
        return *pad;
    }
    const CLayer& Layer(const char* name, int type) {
        m_layers.push_back(std::make_unique<CLayer>(name, type));
        return *m_layers.back();
    }
    const CTextStyle& TextStyle(int height, int width) {
        m_textStyles.push_back(std::make_unique<CTextStyle>("T", height, width));
        return *m_textStyles.back();
    }
    CSymbol& Symbol() { return *m_symbol; }

private:
    std::unique_ptr<CSymbol> m_symbol;
    std::vector<std::unique_ptr<CPadStyle>> m_styles;
    std::vector<std::unique_ptr<CLayer>> m_layers;
    std::vector<std::unique_ptr<CTextStyle>> m_textStyles;
};
