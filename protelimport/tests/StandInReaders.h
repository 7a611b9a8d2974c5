#pragma once
// Small stand-in readers that tests register under the reader codes.
//
// A stand-in of code N takes a file whose first line is "CODE N" (more codes
// may follow: "CODE 1 5"), declines others by throwing a file exception, and
// reads the lines after the first: "component NAME" makes a component,
// "warn" gives a warning, "error" an error and a stop, "invalid" throws the
// standard invalid-argument exception, "nomemory" std::bad_alloc, "fileerror"
// a file exception; at the end the result is MerrowbyComplete. A first line
// "DECLINE" is declined by answering false, "BROKEN" by a standard exception.

#include "protelimport/entry/CReaderTable.h"

#include "platform/corlow/DesignDocuments.h"
#include "platform/dovecrest/CSectionImport.h"
#include "platform/mfc/CException.h"
#include "platform/wistram/CTypedDocument.h"

#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace standin {

// What the stand-ins did, in order: "try N", "close N", "read N", "template N".
inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Reader : public CSectionImport {
public:
    Reader(int code, bool templateMode) : m_code(code) {
        if (templateMode) Log().push_back("template " + std::to_string(code));
    }

    bool IsMyFile(const CString& path, UINT /*mask*/, CTypedDocTemplate*& docTemplate, void*& /*handle*/,
                  bool /*checkContent*/) override {
        Log().push_back("try " + std::to_string(m_code));
        CImportReader* reader = CreateReader();
        if (!reader->Open(path)) CFileException::ThrowErrno(reader->GetOpenError(), path);
        reader->MarkPosition(true);
        CString word;
        int code = 0;
        if (reader->FirstLine() && reader->Read(word) && word == "CODE") {
            while (reader->Read(code)) {
                if (code == m_code) {
                    docTemplate = CTypedDocTemplate::Find(RUNTIME_CLASS(CPcbDocument));
                    return true;
                }
            }
        }
        if (word == "DECLINE") return false;
        if (word == "BROKEN") throw std::runtime_error("reader broke");
        CFileException::ThrowErrno(5, path);
    }

    void Close() override {
        Log().push_back("close " + std::to_string(m_code));
        CSectionImport::Close();
    }

    void ReadImport() override {
        Log().push_back("read " + std::to_string(m_code));
        CImportReader* reader = GetReader();
        reader->ReturnToMark();
        reader->NextLine();
        while (reader->NextLine()) {
            SetPos();
            CString word;
            reader->Read(word);
            if (word == "component") {
                CString name;
                reader->Read(name);
                AddComponent("", name, "");
            } else if (word == "warn") {
                Warning(21613, "R1", "R1_1");
            } else if (word == "error") {
                Error(21604);
                return;
            } else if (word == "invalid") {
                throw std::invalid_argument("bad code");
            } else if (word == "nomemory") {
                throw std::bad_alloc();
            } else if (word == "fileerror") {
                CFileException::ThrowErrno(5, m_Path);
            }
        }
        m_Result = MerrowbyComplete;
    }

private:
    int m_code;
};

template <int Code>
CImport* Make(bool templateMode) {
    return new Reader(Code, templateMode);
}

// Registers the stand-ins of the given codes for the life of the object.
class Registered {
public:
    explicit Registered(std::initializer_list<int> codes) {
        Log().clear();
        for (int code : codes) Set(code);
    }
    ~Registered() {
        for (int code = CReaderTable::kFirstCode; code <= CReaderTable::kLastCode; ++code)
            if (m_set[code]) CReaderTable::Register(code, m_previous[code]);
    }

private:
    void Set(int code) {
        static constexpr CReaderTable::Factory kFactories[] = {nullptr,  &Make<1>, &Make<2>, &Make<3>,
                                                               &Make<4>, &Make<5>, &Make<6>};
        m_previous[code] = CReaderTable::Register(code, kFactories[code]);
        m_set[code] = true;
    }
    CReaderTable::Factory m_previous[CReaderTable::kLastCode + 1] = {};
    bool m_set[CReaderTable::kLastCode + 1] = {};
};

} // namespace standin
