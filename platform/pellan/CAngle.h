#pragma once

// An angle in 1/100000 degree: 36000000 is a full turn. Sums and differences
// are brought back into one turn with AngleNormalize by whoever forms them.
class CAngle {
public:
    static constexpr int kFullTurn = 36000000;
    static constexpr int kHalfTurn = 18000000;
    static constexpr int kQuarterTurn = 9000000;

    constexpr CAngle() = default;
    constexpr explicit CAngle(int value) : m_value(value) {}

    constexpr int Value() const { return m_value; }
    constexpr operator int() const { return m_value; }

    // Into [0, 36000000).
    CAngle& AngleNormalize();
    static int Normalized(long long value);
    // Degrees to units, rounded to the nearest unit (halves away from zero).
    static CAngle FromDegrees(double degrees);
    // Thousandths of a degree to units.
    static CAngle ThouDegrees(long thousandths);
    double Degrees() const { return m_value / 100000.0; }
    double Radians() const;

private:
    int m_value = 0;

public:
    // Whether the angle lies on the anticlockwise turn from first to last,
    // both ends included (CAngle_between.cpp). With first equal to last only
    // that angle lies between.
    bool IsBetween(const CAngle& first, const CAngle& last) const;
};
