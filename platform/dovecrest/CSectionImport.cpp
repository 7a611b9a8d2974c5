/*
 * Turns the tokens of the current line into lengths, points and angles, and the reader's place
 * into progress. CreateReader has to come first; until then the token methods answer false and the
 * line methods give empty values. Each token method sets a mark before reading and returns to it
 * on failure, so a caller can try the same token as something else.
 */
#include "platform/dovecrest/CSectionImport.h"

#include <cmath>
#include <limits>

IMPLEMENT_DYNAMIC(CSectionImport, CImport)

CSectionImport::CSectionImport() = default;

CSectionImport::~CSectionImport() = default;

CImportReader* CSectionImport::CreateReader() {
    m_Reader = std::make_unique<CImportReader>();
    return m_Reader.get();
}

void CSectionImport::DeleteReader() {
    m_Reader.reset();
}

void CSectionImport::Close() {
    if (m_Reader) m_Reader->Close();
}

void CSectionImport::SetRange() {
    CProgressDialog::SetRange(kProgressSteps);
}

int CSectionImport::GetLineNumber() {
    return m_Reader ? m_Reader->GetLineNumber() : 0;
}

CString CSectionImport::ReadLine() const {
    return m_Reader ? m_Reader->GetLine() : CString();
}

CString CSectionImport::RestOfLine() {
    return m_Reader ? m_Reader->RestOfLine() : CString();
}

void CSectionImport::SetPos() {
    // An empty file would otherwise divide by zero. Position 512 of 2048 gives 250 of the 1000
    // steps.
    if (m_Reader && m_Reader->GetLength() > 0) {
        const auto steps = static_cast<int>(m_Reader->GetPosition() * kProgressSteps / m_Reader->GetLength());
        CProgressDialog::SetPos(steps);
    }
    // Asked on each call, even when there is no progress to show.
    CheckAbort();
}

bool CSectionImport::ReadLength(int& value) {
    double number = 0;
    if (!m_Reader) return false;
    CImportReader::Mark start = m_Reader->GetMark();
    if (!m_Reader->Read(number)) return false;
    const double scaled = number * m_LengthUnit;
    // 2.5 becomes floor(3.0) = 3, and -2.5 becomes trunc(-3.0) = -3.
    const double rounded = scaled >= 0 ? std::floor(scaled + 0.5) : std::trunc(scaled - 0.5);
    // Written as a negation so that NaN is refused too; the cast below is undefined for values
    // beyond int.
    if (!(std::fabs(rounded) <= std::numeric_limits<int>::max())) {
        m_Reader->SetMark(start);
        return false;
    }
    value = static_cast<int>(rounded);
    return true;
}

bool CSectionImport::ReadPoint(CPoint& point) {
    if (!m_Reader) return false;
    CImportReader::Mark start = m_Reader->GetMark();
    int x = 0;
    int y = 0;
    if (!ReadLength(x) || !ReadLength(y)) {
        // Gives back x as well when only y fails.
        m_Reader->SetMark(start);
        return false;
    }
    point = CPoint(x, y);
    return true;
}

bool CSectionImport::ReadRotation(CAngle& angle) {
    CAngle read;
    if (!ReadArcAngle(read)) return false;
    angle = read.AngleNormalize();
    return true;
}

bool CSectionImport::ReadArcAngle(CAngle& angle) {
    double degrees = 0;
    if (!m_Reader) return false;
    CImportReader::Mark start = m_Reader->GetMark();
    if (!m_Reader->Read(degrees)) return false;
    if (!(std::fabs(degrees) < 1e6)) {
        m_Reader->SetMark(start);
        return false;
    }
    angle = CAngle::FromDegrees(degrees);
    return true;
}

bool CSectionImport::ReadArcAngle(CAngle& start, CAngle& sweep) {
    if (!m_Reader) return false;
    CImportReader::Mark mark = m_Reader->GetMark();
    CAngle first;
    CAngle last;
    if (!ReadArcAngle(first) || !ReadArcAngle(last)) {
        m_Reader->SetMark(mark);
        return false;
    }
    start = CAngle(CAngle::Normalized(first.Value()));
    // From 10 to 350 degrees the sweep is 340; from 350 to 10 it is -340, normalised to 20.
    // Widening to long long comes before the subtraction.
    int turn = CAngle::Normalized(static_cast<long long>(last.Value()) - first.Value());
    sweep = CAngle(turn == 0 ? CAngle::kFullTurn : turn);
    return true;
}
