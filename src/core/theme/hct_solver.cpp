#include "hct_solver.h"

#include "viewing_conditions.h"

#include <cmath>
#include <cstdlib>

namespace ornavel::color {

namespace {

// Linear RGB -> cone responses scaled and discounted for the standard frame,
// and its inverse. Precomputed from the viewing conditions.
constexpr Matrix3 kScaledDiscountFromLinrgb{{
    {0.001200833568784504, 0.002389694492170889, 0.0002795742885861124},
    {0.0005891086651375999, 0.0029785502573438758, 0.0003270666104008398},
    {0.00010146692491640572, 0.0005364214359186694, 0.0032979401770712076},
}};

constexpr Matrix3 kLinrgbFromScaledDiscount{{
    {1373.2198709594231, -1100.4251190754821, -7.278681089101213},
    {-271.815969077903, 559.6580465940733, -32.46047482791194},
    {1.9622899599665666, -57.173814538844006, 308.7233197812385},
}};

constexpr Vec3 kYFromLinrgb{0.2126, 0.7152, 0.0722};

// Linear values (0..100) at which an 8-bit sRGB channel changes from one
// integer to the next: plane i lies between channel values i and i + 1.
const std::array<double, 255> &criticalPlanes()
{
    static const std::array<double, 255> planes = [] {
        std::array<double, 255> p{};
        for (int i = 0; i < 255; ++i) {
            const double encoded = (i + 0.5) / 255.0;
            p[i] = 100.0 * (encoded <= 0.040449936 ? encoded / 12.92
                                                    : std::pow((encoded + 0.055) / 1.055, 2.4));
        }
        return p;
    }();
    return planes;
}

double sanitizeRadians(double angle)
{
    return std::fmod(angle + kPi * 8.0, kPi * 2.0);
}

double chromaticAdaptation(double component)
{
    const double af = std::pow(std::fabs(component), 0.42);
    return signum(component) * 400.0 * af / (af + 27.13);
}

double inverseChromaticAdaptation(double adapted)
{
    const double magnitude = std::fabs(adapted);
    const double base = std::fmax(0.0, 27.13 * magnitude / (400.0 - magnitude));
    return signum(adapted) * std::pow(base, 1.0 / 0.42);
}

// Hue, in radians, of a linear RGB colour.
double hueOf(const Vec3 &linrgb)
{
    const Vec3 scaled = multiply(linrgb, kScaledDiscountFromLinrgb);
    const double r = chromaticAdaptation(scaled[0]);
    const double g = chromaticAdaptation(scaled[1]);
    const double b = chromaticAdaptation(scaled[2]);
    const double redGreen = (11.0 * r - 12.0 * g + b) / 11.0;
    const double yellowBlue = (r + g - 2.0 * b) / 9.0;
    return std::atan2(yellowBlue, redGreen);
}

bool inCyclicOrder(double a, double b, double c)
{
    return sanitizeRadians(b - a) < sanitizeRadians(c - a);
}

Vec3 lerpPoint(const Vec3 &from, double t, const Vec3 &to)
{
    return {from[0] + (to[0] - from[0]) * t, from[1] + (to[1] - from[1]) * t,
            from[2] + (to[2] - from[2]) * t};
}

// The point of segment [from, to] whose coordinate on `axis` is `coordinate`.
Vec3 pointOnPlane(const Vec3 &from, double coordinate, const Vec3 &to, int axis)
{
    const double t = (coordinate - from[axis]) / (to[axis] - from[axis]);
    return lerpPoint(from, t, to);
}

bool inCube(double x)
{
    return 0.0 <= x && x <= 100.0;
}

constexpr Vec3 kNoVertex{-1.0, -1.0, -1.0};

// The n-th (0..11) candidate vertex of the polygon where the plane of
// luminance y cuts the linear RGB cube: each edge of the cube parallel to one
// axis, with the other two coordinates at 0 or 100.
Vec3 nthVertex(double y, int n)
{
    const double first = n % 4 <= 1 ? 0.0 : 100.0;
    const double second = n % 2 == 0 ? 0.0 : 100.0;
    const double kr = kYFromLinrgb[0], kg = kYFromLinrgb[1], kb = kYFromLinrgb[2];
    if (n < 4) {
        const double g = first, b = second;
        const double r = (y - g * kg - b * kb) / kr;
        return inCube(r) ? Vec3{r, g, b} : kNoVertex;
    }
    if (n < 8) {
        const double b = first, r = second;
        const double g = (y - r * kr - b * kb) / kg;
        return inCube(g) ? Vec3{r, g, b} : kNoVertex;
    }
    const double r = first, g = second;
    const double b = (y - r * kr - g * kg) / kb;
    return inCube(b) ? Vec3{r, g, b} : kNoVertex;
}

// The edge of that polygon whose end points' hues enclose the target hue.
std::array<Vec3, 2> bisectToSegment(double y, double targetHue)
{
    Vec3 left = kNoVertex, right = kNoVertex;
    double leftHue = 0.0, rightHue = 0.0;
    bool initialized = false;
    bool uncut = true;
    for (int n = 0; n < 12; ++n) {
        const Vec3 mid = nthVertex(y, n);
        if (mid[0] < 0)
            continue;
        const double midHue = hueOf(mid);
        if (!initialized) {
            left = right = mid;
            leftHue = rightHue = midHue;
            initialized = true;
            continue;
        }
        if (uncut || inCyclicOrder(leftHue, midHue, rightHue)) {
            uncut = false;
            if (inCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                rightHue = midHue;
            } else {
                left = mid;
                leftHue = midHue;
            }
        }
    }
    return {left, right};
}

// The colour of luminance y and the target hue on the surface of the cube,
// found by bisecting the segment along the critical planes of each axis.
Vec3 bisectToLimit(double y, double targetHue)
{
    auto [left, right] = bisectToSegment(y, targetHue);
    double leftHue = hueOf(left);
    const auto &planes = criticalPlanes();
    for (int axis = 0; axis < 3; ++axis) {
        if (left[axis] == right[axis])
            continue;
        int lowPlane = -1;
        int highPlane = 255;
        const double leftEncoded = delinearizedExact(left[axis]);
        const double rightEncoded = delinearizedExact(right[axis]);
        if (left[axis] < right[axis]) {
            lowPlane = int(std::floor(leftEncoded - 0.5));
            highPlane = int(std::ceil(rightEncoded - 0.5));
        } else {
            lowPlane = int(std::ceil(leftEncoded - 0.5));
            highPlane = int(std::floor(rightEncoded - 0.5));
        }
        for (int i = 0; i < 8 && std::abs(highPlane - lowPlane) > 1; ++i) {
            const int midPlane = int(std::floor((lowPlane + highPlane) / 2.0));
            const Vec3 mid = pointOnPlane(left, planes[std::size_t(midPlane)], right, axis);
            const double midHue = hueOf(mid);
            if (inCyclicOrder(leftHue, targetHue, midHue)) {
                right = mid;
                highPlane = midPlane;
            } else {
                left = mid;
                leftHue = midHue;
                lowPlane = midPlane;
            }
        }
    }
    return {(left[0] + right[0]) / 2.0, (left[1] + right[1]) / 2.0, (left[2] + right[2]) / 2.0};
}

// Newton iteration on J for an in-gamut answer; 0 when there is none.
Argb findResultByJ(double hueRadians, double chroma, double y)
{
    const ViewingConditions &vc = ViewingConditions::standard();
    double j = std::sqrt(y) * 11.0;
    const double tInnerCoeff = 1.0 / std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
    const double eHue = 0.25 * (std::cos(hueRadians + 2.0) + 3.8);
    const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
    const double hSin = std::sin(hueRadians);
    const double hCos = std::cos(hueRadians);
    for (int round = 0; round < 5; ++round) {
        const double jNormalized = j / 100.0;
        const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(jNormalized);
        const double t = std::pow(alpha * tInnerCoeff, 1.0 / 0.9);
        const double ac = vc.aw * std::pow(jNormalized, 1.0 / vc.c / vc.z);
        const double p2 = ac / vc.nbb;
        const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
        const double a = gamma * hCos;
        const double b = gamma * hSin;
        const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
        const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
        const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;
        const Vec3 scaled{inverseChromaticAdaptation(rA), inverseChromaticAdaptation(gA),
                          inverseChromaticAdaptation(bA)};
        const Vec3 linrgb = multiply(scaled, kLinrgbFromScaledDiscount);
        if (linrgb[0] < 0 || linrgb[1] < 0 || linrgb[2] < 0)
            return 0;
        const double fnj = kYFromLinrgb[0] * linrgb[0] + kYFromLinrgb[1] * linrgb[1]
                         + kYFromLinrgb[2] * linrgb[2];
        if (fnj <= 0)
            return 0;
        if (round == 4 || std::fabs(fnj - y) < 0.002) {
            if (linrgb[0] > 100.01 || linrgb[1] > 100.01 || linrgb[2] > 100.01)
                return 0;
            return argbFromLinrgb(linrgb);
        }
        // fn(j) grows about as j squared, so 2 fn(j) / j stands in for its slope.
        j = j - (fnj - y) * j / (2.0 * fnj);
    }
    return 0;
}

} // namespace

Argb solveHct(double hueDegrees, double chroma, double tone)
{
    if (chroma < 0.0001 || tone < 0.0001 || tone > 99.9999)
        return argbFromLstar(tone);
    const double hueRadians = sanitizeDegrees(hueDegrees) / 180.0 * kPi;
    const double y = yFromLstar(tone);
    if (const Argb exact = findResultByJ(hueRadians, chroma, y); exact != 0)
        return exact;
    return argbFromLinrgb(bisectToLimit(y, hueRadians));
}

} // namespace ornavel::color
