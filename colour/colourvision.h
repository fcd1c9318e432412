#pragma once

#include "colour/srgb.h"

#include <QRgb>

#include <array>

// Colours as people with a colour vision deficiency see them, after
// Machado, Oliveira and Fernandes, "A Physiologically-based Model for
// Simulation of Color Vision Deficiency" (IEEE TVCG 15(6), 2009): one
// matrix on linear sRGB per kind and severity, published for severities 0
// to 1 in steps of 0.1 and interpolated between; the result clamped and
// encoded again. Achromatopsia shows the relative luminance as grey.
enum class Deficiency { None, Protan, Deutan, Tritan, Achromat };

struct Vision {
    Deficiency deficiency = Deficiency::None;
    double severity = 1; // 0 to 1; 1 is the full form (protanopia, …)
    bool operator==(const Vision&) const = default;
};

using Matrix3 = std::array<std::array<double, 3>, 3>;

// The model's matrix for a kind at a severity (clamped to 0 to 1); the
// identity for no deficiency or severity 0.
Matrix3 SimulationMatrix(const Vision& vision);

LinearRgb Simulate(const LinearRgb& light, const Vision& vision); // clamped to 0 to 1
// The same with the vision's matrix worked out once for many colours.
LinearRgb Simulate(const LinearRgb& light, const Matrix3& matrix);
QRgb Simulate(QRgb colour, const Vision& vision);
