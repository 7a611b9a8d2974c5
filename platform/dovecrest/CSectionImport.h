#pragma once

#include "platform/dovecrest/CImport.h"
#include "platform/dovecrest/CImportReader.h"
#include "platform/pellan/CAngle.h"

#include <memory>

// An importer that reads its file line by line through the framework's
// line reader.
class CSectionImport : public CImport {
    DECLARE_DYNAMIC(CSectionImport)
public:
    CSectionImport();
    ~CSectionImport() override;

    // The line reader, made by CreateReader and owned here; null before.
    CImportReader* GetReader() const { return m_Reader.get(); }
    // A fresh line reader (the previous one goes).
    virtual CImportReader* CreateReader();
    virtual void DeleteReader();

    // Length, point and angle tokens of the current line. Lengths are
    // numbers in the file's unit (m_LengthUnit design units each), rounded
    // half away from zero; rotations are degrees brought into one turn; arc
    // angles are degrees as they stand. False (nothing taken) when the token
    // is missing or not a number or the length does not fit.
    virtual bool ReadLength(int& value);
    virtual bool ReadPoint(CPoint& point);
    virtual bool ReadRotation(CAngle& angle);
    virtual bool ReadArcAngle(CAngle& angle);
    // Start and end of an arc in degrees; the sweep from start to end
    // anticlockwise, a full turn when they are equal.
    virtual bool ReadArcAngle(CAngle& start, CAngle& sweep);

    // The whole current line and the rest of it after the tokens read.
    CString ReadLine() const;
    CString RestOfLine();

    // Progress from the reader's place in the file; stops the job (a
    // CUserException) when the user asked it to.
    void SetPos();
    using CProgressDialog::SetPos;

    void Close() override;
    void SetRange() override;
    using CImport::SetRange;
    int GetLineNumber() override;

    // Progress steps of SetPos over the whole file.
    static constexpr int kProgressSteps = 1000;

private:
    std::unique_ptr<CImportReader> m_Reader;
};
