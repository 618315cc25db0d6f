// Generates core/component/skin_tables.cpp: the two skin weight masks and the two skin
// hue tables of the skin-tone stage, over the 17-point grid (r, g, b)/16.
//
//   skin_tables_gen [--report] [output.cpp]   (standard output when no file is named;
//                                             --report tells how the totals were met)
//
// The model, in HSV terms (hue h in degrees, saturation S, value V):
//
// Skin weights (0 = skin, the stages act fully; 1 = far from skin).
// - Natural skin is the solid  -15 <= h <= 40 (red through orange),
//   S >= 0.3, V >= 0.5. Every grid colour inside it weighs 0 in both masks,
//   every one outside weighs at least 1/255.
// - Hue border: outside the hue range the weight rises as a smoothstep of the
//   angle beyond it, over 48 degrees at full value, widening by 9.4 degrees
//   for every tenth of value lost (95 degrees at half value): dark colours are
//   hard to tell apart by hue, so their border is softer.
// - Towards black: below V 0.5 the weight of skin hues rises by a
//   smoothstep to black's.
// - Towards neutral: below S 0.3 the weight blends, by a smoothstep of S,
//   into the weight of the grey of the same lightness (greys are kept out of
//   the stages to 87.5 %, black and white a little more).
// - Mask b (the broad one, also steering boost and hue) follows a, except: in
//   the tones around V 0.5 the border starts later (weight lowered by
//   0.4 w (1 - w)^2) and reaches 10 % further in hue, so darker skin is
//   protected more broadly; the nearest neighbours of grey follow b's own
//   grey curve (darker greys protected more, light greys less);
//   and very dark colours never weigh more than 240/255, black's weight in b.
//
// Skin hue tables (only the green lane differs from the grid): green is moved
// by a shift field, quadratic in (r, g, b), least-squares fitted to the fixed
// rows: the negative table lowers green by about 50 to 100/1024 (skin turns
// towards red), the positive one raises it by about 70 to 165/1024 (towards
// yellow), most strongly in the middle of the blue range. The shift changes
// by far less than one grid step of green, so green never decreases along
// the green axis.
//
// Fixed rows and totals: a few rows of every table and the totals of the
// masks (zeros, ones, points where the masks differ) are part of the
// product's definition. Each fixed row is kept exactly; the difference
// between it and the model is spread smoothly (a harmonic fill, three grid
// steps wide) into the neighbourhood, and a weight left below or above all
// its neighbours is levelled to the nearest of them. The totals are met by
// moving the weights that lie closest to a rounding step by one unit (1/255),
// never so that one stands out. The program checks every rule before it
// writes, and refuses to write a table that breaks one.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int edge = 17;
constexpr int size = edge * edge * edge;

int index_of(int r, int g, int b) { return r * 289 + g * 17 + b; }
int red_of(int i) { return i / 289; }
int green_of(int i) { return (i / 17) % 17; }
int blue_of(int i) { return i % 17; }

bool reporting = false;

template <typename... Args>
void report(const char* format, Args... args)
{
    if (reporting)
        std::fprintf(stderr, format, args...);
}

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "skin_tables_gen: %s\n", what.c_str());
    std::exit(1);
}

double smoothstep(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

struct hsv {
    double hue = 0.0;   // degrees, (-180, 180]; 0 for neutrals
    double saturation = 0.0;
    double value = 0.0;
    double lightness = 0.0;   // (max + min) / 2
};

hsv describe(int i)
{
    const double r = red_of(i) / 16.0;
    const double g = green_of(i) / 16.0;
    const double b = blue_of(i) / 16.0;
    const double hi = std::max({r, g, b});
    const double lo = std::min({r, g, b});
    const double delta = hi - lo;
    hsv c;
    c.value = hi;
    c.lightness = (hi + lo) / 2.0;
    if (delta > 0.0) {
        c.saturation = delta / hi;
        if (hi == r)
            c.hue = 60.0 * (g - b) / delta;
        else if (hi == g)
            c.hue = 60.0 * (b - r) / delta + 120.0;
        else
            c.hue = 60.0 * (r - g) / delta + 240.0;
        if (c.hue > 180.0)
            c.hue -= 360.0;
    }
    return c;
}

// ---------------------------------------------------------------- masks

constexpr double skin_hue_low = -15.0;
constexpr double skin_hue_high = 40.0;
constexpr double skin_saturation = 0.3;
constexpr double skin_value = 0.5;

// Grey weights by lightness k/16, in 255ths.
constexpr std::array<int, edge> grey_a = {227, 223, 223, 223, 223, 223, 223, 223, 223,
                                          223, 223, 223, 223, 223, 223, 223, 249};
constexpr std::array<int, edge> grey_b = {240, 231, 205, 187, 188, 189, 188, 191, 200,
                                          221, 236, 237, 237, 238, 238, 239, 251};

double grey_weight(const std::array<int, edge>& grey, double lightness)
{
    const double x = lightness * 16.0;
    const int k = std::min(15, static_cast<int>(x));
    const double f = x - k;
    return (grey[static_cast<std::size_t>(k)] * (1.0 - f) + grey[static_cast<std::size_t>(k) + 1] * f) / 255.0;
}

bool is_skin(const hsv& c)
{
    return c.hue >= skin_hue_low && c.hue <= skin_hue_high && c.saturation >= skin_saturation &&
           c.value >= skin_value;
}

double hue_beyond_skin(const hsv& c)
{
    if (c.hue < skin_hue_low)
        return skin_hue_low - c.hue;
    if (c.hue > skin_hue_high)
        return c.hue - skin_hue_high;
    return 0.0;
}

// How much of b's mid-tone change applies at value v: 1 at 0.5, none
// beyond 0.5 +- 0.12.
double mid_tone_band(double v) { return smoothstep(1.0 - std::fabs(v - 0.5) / 0.12); }

// 0 at skin hues rising to 1 far from them; widen > 0 widens the border.
double hue_term(const hsv& c, double widen = 0.0)
{
    const double width = (48.0 + 94.0 * (1.0 - c.value)) * (1.0 + widen);
    return smoothstep(hue_beyond_skin(c) / width);
}

double weight_a(const hsv& c, double widen = 0.0)
{
    const double dark = grey_a[0] / 255.0 * smoothstep((skin_value - c.value) / skin_value);
    const double grey = grey_weight(grey_a, c.lightness);
    return grey + (std::max(hue_term(c, widen), dark) - grey) * smoothstep(c.saturation / skin_saturation);
}

double weight_b(const hsv& c)
{
    constexpr double later = 0.4;
    constexpr double further = 0.1;
    const double band = mid_tone_band(c.value);
    const double a = weight_a(c, further * band);
    // The same change on the grey of this lightness, so that greys land on
    // b's own curve.
    const double grey = grey_weight(grey_a, c.lightness);
    const double grey_changed = grey - later * mid_tone_band(c.lightness) * grey * (1.0 - grey) * (1.0 - grey);
    // b's grey curve belongs to the nearest neighbours of grey: towards skin
    // hues it is gone by S 0.08; towards far hues it lasts to S 0.21, just
    // long enough that no tinted colour beside a grey weighs less than it.
    const double fade = 0.08 + (0.21 - 0.08) * hue_term(c);
    double w = a - later * band * a * (1.0 - a) * (1.0 - a) +
               (grey_weight(grey_b, c.lightness) - grey_changed) * (1.0 - smoothstep(c.saturation / fade));
    const double dark_cap = 1.0 - (1.0 - grey_b[0] / 255.0) * (1.0 - smoothstep(c.value / 0.3));
    return std::clamp(std::min(w, dark_cap), 0.0, 1.0);
}

// ---------------------------------------------------------------- fixed rows

// A row along blue at (r, g), or the grey axis, with its values.
struct fixed_row {
    int r, g;   // r = -1: the grey axis
    std::array<int, edge> values;
};

int row_index(const fixed_row& row, int k) { return row.r < 0 ? index_of(k, k, k) : index_of(row.r, row.g, k); }

const std::array<fixed_row, 5> rows_a = {{
    {-1, -1, grey_a},
    {16, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 27, 111, 208, 248}},
    {12, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 72, 166, 234, 254, 255, 255}},
    {8, 5, {0, 0, 0, 0, 0, 0, 12, 48, 112, 194, 248, 255, 255, 255, 255, 255, 255}},
    {0, 16, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
}};
const std::array<fixed_row, 5> rows_b = {{
    {-1, -1, grey_b},
    {16, 10, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 27, 111, 208, 248}},
    {12, 8, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 71, 166, 234, 254, 255, 255}},
    {8, 5, {0, 0, 0, 0, 0, 0, 8, 31, 96, 189, 248, 255, 255, 255, 255, 255, 255}},
    {0, 16, {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255}},
}};

// Green lane of the hue tables, in 1024ths.
const std::array<fixed_row, 4> rows_negative = {{
    {-1, -1, {0, 16, 76, 136, 196, 256, 312, 372, 432, 492, 552, 616, 680, 744, 812, 880, 948}},
    {16, 10, {564, 560, 560, 556, 552, 548, 548, 544, 544, 540, 544, 544, 548, 548, 552, 556, 560}},
    {16, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {16, 16, {952, 948, 948, 944, 940, 940, 940, 936, 936, 936, 936, 936, 940, 940, 944, 944, 948}},
}};
const std::array<fixed_row, 4> rows_positive = {{
    {-1, -1, {68, 140, 212, 284, 356, 428, 500, 572, 644, 716, 784, 852, 916, 980, 1023, 1023, 1023}},
    {16, 10, {768, 772, 776, 780, 784, 792, 796, 800, 804, 804, 804, 800, 796, 792, 784, 780, 776}},
    {16, 0, {100, 104, 108, 108, 112, 112, 116, 116, 116, 116, 116, 116, 116, 112, 112, 108, 108}},
    {16, 16, {1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023, 1023}},
}};

// Calls visit(j) for the up to six grid neighbours j of point i.
template <typename Visit>
void neighbours(int i, Visit&& visit)
{
    const int steps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& s : steps) {
        const int r = red_of(i) + s[0], g = green_of(i) + s[1], b = blue_of(i) + s[2];
        if (r >= 0 && r < edge && g >= 0 && g < edge && b >= 0 && b < edge)
            visit(index_of(r, g, b));
    }
}

// A weight below all its neighbours (a dip of protection) or above all of
// them (a speck); skin points, 255s, black and white do not count.
bool stands_out(const std::vector<int>& q, int i)
{
    const int w = q[static_cast<std::size_t>(i)];
    if (w == 0 || w == 255 || i == 0 || i == size - 1)
        return false;
    bool below = true, above = true;
    neighbours(i, [&](int j) {
        below = below && w < q[static_cast<std::size_t>(j)];
        above = above && w > q[static_cast<std::size_t>(j)];
    });
    return below || above;
}

bool stands_out_near(const std::vector<int>& q, int i)
{
    bool any = stands_out(q, i);
    neighbours(i, [&](int j) { any = any || stands_out(q, j); });
    return any;
}

// Levels every weight that stands out to its nearest neighbour's.
void level_specks(std::vector<int>& q, const std::function<bool(int)>& movable)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < size; ++i) {
            if (!movable(i) || !stands_out(q, i))
                continue;
            int lowest = 256, highest = -1;
            neighbours(i, [&](int j) {
                lowest = std::min(lowest, q[static_cast<std::size_t>(j)]);
                highest = std::max(highest, q[static_cast<std::size_t>(j)]);
            });
            q[static_cast<std::size_t>(i)] = q[static_cast<std::size_t>(i)] < lowest ? lowest : highest;
            changed = true;
        }
    }
}

// Spreads corrections given at fixed points into their neighbourhood: a
// harmonic fill (each free point the mean of its grid neighbours) that is 0
// at every held point and three grid steps away from the fixed points.
std::vector<double> spread(const std::vector<int>& fixed_points, const std::vector<double>& corrections,
                           const std::vector<bool>& held)
{
    std::vector<int> distance(size, 1000);
    std::vector<int> queue;
    for (int p : fixed_points) {
        distance[static_cast<std::size_t>(p)] = 0;
        queue.push_back(p);
    }
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head];
        neighbours(i, [&](int n) {
            if (distance[static_cast<std::size_t>(n)] > distance[static_cast<std::size_t>(i)] + 1) {
                distance[static_cast<std::size_t>(n)] = distance[static_cast<std::size_t>(i)] + 1;
                queue.push_back(n);
            }
        });
    }
    std::vector<double> c(size, 0.0);
    std::vector<bool> pinned(size, false);
    for (std::size_t k = 0; k < fixed_points.size(); ++k) {
        c[static_cast<std::size_t>(fixed_points[k])] = corrections[k];
        pinned[static_cast<std::size_t>(fixed_points[k])] = true;
    }
    for (int i = 0; i < size; ++i)
        if (held[static_cast<std::size_t>(i)] || distance[static_cast<std::size_t>(i)] > 3)
            pinned[static_cast<std::size_t>(i)] = true;
    for (int sweep = 0; sweep < 400; ++sweep) {
        std::vector<double> next = c;
        for (int i = 0; i < size; ++i) {
            if (pinned[static_cast<std::size_t>(i)])
                continue;
            double sum = 0.0;
            int count = 0;
            neighbours(i, [&](int n) {
                sum += c[static_cast<std::size_t>(n)];
                ++count;
            });
            next[static_cast<std::size_t>(i)] = sum / count;
        }
        c.swap(next);
    }
    return c;
}

// ---------------------------------------------------------------- weights

struct masks {
    std::vector<double> wa, wb;   // the model, with the fixed rows spread in (255ths)
    std::vector<int> qa, qb;      // final weights in 255ths
    std::vector<bool> fixed;
};

std::vector<double> model_with_rows(const std::array<fixed_row, 5>& rows, double (*weight)(const hsv&),
                                    const std::vector<bool>& skin)
{
    std::vector<double> w(size);
    for (int i = 0; i < size; ++i)
        w[static_cast<std::size_t>(i)] = weight(describe(i)) * 255.0;
    std::vector<int> points;
    std::vector<double> corrections;
    for (const auto& row : rows)
        for (int k = 0; k < edge; ++k) {
            const int i = row_index(row, k);
            points.push_back(i);
            corrections.push_back(row.values[static_cast<std::size_t>(k)] - w[static_cast<std::size_t>(i)]);
        }
    const auto c = spread(points, corrections, skin);
    for (int i = 0; i < size; ++i)
        w[static_cast<std::size_t>(i)] = std::clamp(w[static_cast<std::size_t>(i)] + c[static_cast<std::size_t>(i)], 0.0, 255.0);
    return w;
}

// The weights that lie closest to a rounding step move first; ties go by index.
template <typename Eligible, typename Pressure>
void move_weights(std::vector<int>& q, int count, Eligible eligible, Pressure pressure, int step)
{
    std::vector<int> candidates;
    for (int i = 0; i < size; ++i)
        if (eligible(i))
            candidates.push_back(i);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [&](int x, int y) { return pressure(x) > pressure(y); });
    // A move that would make a weight stand out from its neighbours is skipped.
    int moved = 0;
    for (std::size_t k = 0; k < candidates.size() && moved < count; ++k) {
        auto& w = q[static_cast<std::size_t>(candidates[k])];
        w += step;
        if (stands_out_near(q, candidates[k]))
            w -= step;
        else
            ++moved;
    }
    if (moved < count)
        fail("not enough weights near a rounding step to meet a total");
    report("moved %d weights by %+d to meet a total (%zu could move)\n", count, step, candidates.size());
}

constexpr int skin_points = 643;
constexpr int ones_a = 2087;
constexpr int ones_b = 2038;
constexpr int differing = 540;
constexpr int lower_in_b = 421;

int count_if_index(const std::function<bool(int)>& f)
{
    int n = 0;
    for (int i = 0; i < size; ++i)
        n += f(i) ? 1 : 0;
    return n;
}

masks make_masks()
{
    masks m;
    std::vector<bool> skin(size);
    for (int i = 0; i < size; ++i)
        skin[static_cast<std::size_t>(i)] = is_skin(describe(i));
    m.fixed.assign(size, false);
    for (const auto& row : rows_a)
        for (int k = 0; k < edge; ++k)
            m.fixed[static_cast<std::size_t>(row_index(row, k))] = true;
    m.wa = model_with_rows(rows_a, [](const hsv& c) { return weight_a(c); }, skin);
    m.wb = model_with_rows(rows_b, weight_b, skin);

    auto quantise = [&](const std::vector<double>& w, const std::array<fixed_row, 5>& rows) {
        std::vector<int> q(size);
        for (int i = 0; i < size; ++i) {
            const auto n = static_cast<std::size_t>(i);
            q[n] = skin[n] ? 0 : std::clamp(static_cast<int>(std::lround(w[n])), 1, 255);
        }
        for (const auto& row : rows)
            for (int k = 0; k < edge; ++k)
                q[static_cast<std::size_t>(row_index(row, k))] = row.values[static_cast<std::size_t>(k)];
        return q;
    };
    m.qa = quantise(m.wa, rows_a);
    m.qb = quantise(m.wb, rows_b);

    auto free_point = [&](int i) {
        const auto n = static_cast<std::size_t>(i);
        return !skin[n] && !m.fixed[n];
    };
    level_specks(m.qa, free_point);
    level_specks(m.qb, free_point);
    // Ones of a mask: lift the highest 254s or lower the lowest 255s.
    auto meet_ones = [&](std::vector<int>& q, const std::vector<double>& w, int target) {
        const int have = count_if_index([&](int i) { return q[static_cast<std::size_t>(i)] == 255; });
        if (have < target)
            move_weights(q, target - have,
                         [&](int i) { return free_point(i) && q[static_cast<std::size_t>(i)] == 254; },
                         [&](int i) { return w[static_cast<std::size_t>(i)]; }, +1);
        else if (have > target)
            move_weights(q, have - target,
                         [&](int i) { return free_point(i) && q[static_cast<std::size_t>(i)] == 255; },
                         [&](int i) { return -w[static_cast<std::size_t>(i)]; }, -1);
    };
    meet_ones(m.qa, m.wa, ones_a);
    meet_ones(m.qb, m.wb, ones_b);

    // Points where b is lower or higher than a, moving b by one unit where its
    // model lies nearest the step, without touching any 255 or reaching 0.
    auto qa = [&](int i) { return m.qa[static_cast<std::size_t>(i)]; };
    auto qb = [&](int i) { return m.qb[static_cast<std::size_t>(i)]; };
    auto off = [&](int i) { return m.wb[static_cast<std::size_t>(i)] - qb(i); };   // -0.5 .. 0.5
    auto inner = [&](int i) { return free_point(i) && qa(i) < 255 && qb(i) < 255; };
    const int lower = count_if_index([&](int i) { return qb(i) < qa(i); });
    const int higher = count_if_index([&](int i) { return qb(i) > qa(i); });
    const int higher_target = differing - lower_in_b;
    report("before the last moves: %d lower in b, %d higher\n", lower, higher);
    if (lower < lower_in_b)
        move_weights(m.qb, lower_in_b - lower, [&](int i) { return inner(i) && qb(i) == qa(i) && qb(i) > 1; },
                     [&](int i) { return -off(i); }, -1);
    else if (lower > lower_in_b)
        move_weights(m.qb, lower - lower_in_b,
                     [&](int i) { return inner(i) && qb(i) + 1 == qa(i); }, [&](int i) { return off(i); }, +1);
    if (higher < higher_target)
        move_weights(m.qb, higher_target - higher,
                     [&](int i) { return inner(i) && qb(i) == qa(i) && qb(i) < 254; },
                     [&](int i) { return off(i); }, +1);
    else if (higher > higher_target)
        move_weights(m.qb, higher - higher_target,
                     [&](int i) { return inner(i) && qb(i) == qa(i) + 1; }, [&](int i) { return -off(i); }, -1);
    return m;
}

// ---------------------------------------------------------------- hue tables

// Quadratic in x = r/16, y = g/16, z = b/16.
constexpr int terms = 10;
std::array<double, terms> basis(int i)
{
    const double x = red_of(i) / 16.0, y = green_of(i) / 16.0, z = blue_of(i) / 16.0;
    return {1.0, x, y, z, x * x, y * y, z * z, x * y, x * z, y * z};
}

// Least squares with a light ridge, so that directions the rows leave open
// stay flat instead of bending.
std::array<double, terms> fit(const std::vector<int>& points, const std::vector<double>& values)
{
    std::array<std::array<double, terms + 1>, terms> m{};
    for (std::size_t k = 0; k < points.size(); ++k) {
        const auto f = basis(points[k]);
        for (int a = 0; a < terms; ++a) {
            for (int b = 0; b < terms; ++b)
                m[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] += f[static_cast<std::size_t>(a)] * f[static_cast<std::size_t>(b)];
            m[static_cast<std::size_t>(a)][terms] += f[static_cast<std::size_t>(a)] * values[k];
        }
    }
    for (int a = 1; a < terms; ++a)
        m[static_cast<std::size_t>(a)][static_cast<std::size_t>(a)] += 0.5;
    for (int col = 0; col < terms; ++col) {
        int pivot = col;
        for (int row = col + 1; row < terms; ++row)
            if (std::fabs(m[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]) >
                std::fabs(m[static_cast<std::size_t>(pivot)][static_cast<std::size_t>(col)]))
                pivot = row;
        std::swap(m[static_cast<std::size_t>(col)], m[static_cast<std::size_t>(pivot)]);
        for (int row = 0; row < terms; ++row) {
            if (row == col)
                continue;
            const double f = m[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] /
                             m[static_cast<std::size_t>(col)][static_cast<std::size_t>(col)];
            for (int k = col; k <= terms; ++k)
                m[static_cast<std::size_t>(row)][static_cast<std::size_t>(k)] -= f * m[static_cast<std::size_t>(col)][static_cast<std::size_t>(k)];
        }
    }
    std::array<double, terms> c{};
    for (int a = 0; a < terms; ++a)
        c[static_cast<std::size_t>(a)] = m[static_cast<std::size_t>(a)][terms] / m[static_cast<std::size_t>(a)][static_cast<std::size_t>(a)];
    return c;
}

int to_green(double n) { return std::clamp(4 * static_cast<int>(std::lround(n / 4.0)), 0, 1023); }

// Green lane n (1024ths) of every grid point.
std::vector<int> make_hue_table(const std::array<fixed_row, 4>& rows)
{
    // Fit the shift where the row is not held at 0 or 1023 by the limits.
    std::vector<int> points;
    std::vector<double> shifts;
    for (const auto& row : rows)
        for (int k = 0; k < edge; ++k) {
            const int n = row.values[static_cast<std::size_t>(k)];
            if (n == 0 || n == 1023)
                continue;
            const int i = row_index(row, k);
            points.push_back(i);
            shifts.push_back(n - 64.0 * green_of(i));
        }
    const auto c = fit(points, shifts);
    {
        double worst = 0.0, sum = 0.0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const auto f = basis(points[k]);
            double v = 0.0;
            for (int a = 0; a < terms; ++a)
                v += c[static_cast<std::size_t>(a)] * f[static_cast<std::size_t>(a)];
            worst = std::max(worst, std::fabs(v - shifts[k]));
            sum += (v - shifts[k]) * (v - shifts[k]);
        }
        report("hue shift fit: worst %.1f, rms %.2f (1024ths)\n", worst, std::sqrt(sum / static_cast<double>(points.size())));
    }
    std::vector<double> green(size);
    for (int i = 0; i < size; ++i) {
        const auto f = basis(i);
        double s = 0.0;
        for (int a = 0; a < terms; ++a)
            s += c[static_cast<std::size_t>(a)] * f[static_cast<std::size_t>(a)];
        green[static_cast<std::size_t>(i)] = 64.0 * green_of(i) + s;
    }
    // Every fixed value, limits included: correct only as far as needed.
    std::vector<int> fixed;
    std::vector<double> corrections;
    for (const auto& row : rows)
        for (int k = 0; k < edge; ++k) {
            const int i = row_index(row, k);
            const int n = row.values[static_cast<std::size_t>(k)];
            const double model = green[static_cast<std::size_t>(i)];
            double want = n;
            if (n == 0)
                want = std::min(model, 0.0);
            else if (n == 1023)
                want = std::max(model, 1023.0);
            fixed.push_back(i);
            corrections.push_back(want - model);
        }
    const auto spread_in = spread(fixed, corrections, std::vector<bool>(size, false));
    std::vector<int> table(size);
    for (int i = 0; i < size; ++i)
        table[static_cast<std::size_t>(i)] = to_green(green[static_cast<std::size_t>(i)] + spread_in[static_cast<std::size_t>(i)]);
    for (const auto& row : rows)
        for (int k = 0; k < edge; ++k)
            table[static_cast<std::size_t>(row_index(row, k))] = row.values[static_cast<std::size_t>(k)];
    return table;
}

// ---------------------------------------------------------------- checks

void check_rows(const std::vector<int>& q, const std::array<fixed_row, 5>& rows, const char* name)
{
    for (const auto& row : rows)
        for (int k = 0; k < edge; ++k)
            if (q[static_cast<std::size_t>(row_index(row, k))] != row.values[static_cast<std::size_t>(k)])
                fail(std::string(name) + ": a fixed row changed");
}

void check_masks(const masks& m)
{
    check_rows(m.qa, rows_a, "skin_mask_a");
    check_rows(m.qb, rows_b, "skin_mask_b");
    int zeros = 0, oa = 0, ob = 0, diff = 0, lower = 0;
    for (int i = 0; i < size; ++i) {
        const int a = m.qa[static_cast<std::size_t>(i)], b = m.qb[static_cast<std::size_t>(i)];
        if (a < 0 || a > 255 || b < 0 || b > 255)
            fail("weight outside 0..255");
        if ((a == 0) != (b == 0))
            fail("the masks' zero points differ");
        if (a == 0) {
            ++zeros;
            const hsv c = describe(i);
            const bool red_largest = red_of(i) > green_of(i) && red_of(i) > blue_of(i);
            if (!red_largest || c.hue < -30.0 || c.hue > 45.0)
                fail("a zero point outside the skin hues");
        }
        oa += a == 255;
        ob += b == 255;
        diff += a != b;
        lower += b < a;
    }
    report("masks: %d zeros, %d / %d ones, %d differ, %d lower in b\n", zeros, oa, ob, diff, lower);
    if (zeros != skin_points || oa != ones_a || ob != ones_b || diff != differing || lower != lower_in_b)
        fail("the mask totals are not met");
}

void check_hue_table(const std::vector<int>& green, const std::array<fixed_row, 4>& rows, const char* name)
{
    for (const auto& row : rows)
        for (int k = 0; k < edge; ++k)
            if (green[static_cast<std::size_t>(row_index(row, k))] != row.values[static_cast<std::size_t>(k)])
                fail(std::string(name) + ": a fixed row changed");
    for (int r = 0; r < edge; ++r)
        for (int b = 0; b < edge; ++b)
            for (int g = 1; g < edge; ++g)
                if (green[static_cast<std::size_t>(index_of(r, g, b))] < green[static_cast<std::size_t>(index_of(r, g - 1, b))])
                    fail(std::string(name) + ": green decreases along the green axis");
}

// ---------------------------------------------------------------- output

// n/1024 rounded half up to six decimals, as text.
std::string lane_text(int n)
{
    const std::int64_t ten_decimals = static_cast<std::int64_t>(n) * 9765625;   // n/1024 exactly, x 1e10
    const std::int64_t micro = (ten_decimals + 5000) / 10000;
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%06lld", static_cast<long long>(micro / 1000000),
                  static_cast<long long>(micro % 1000000));
    return text;
}

// One row along blue per line, led by its red and green.
void write_rows(std::FILE* out, const char* type, const char* name, const char* row_macro, const std::vector<int>& v)
{
    std::fprintf(out, "extern const %s %s[lut17_size] = {\n", type, name);
    for (int r = 0; r < edge; ++r)
        for (int g = 0; g < edge; ++g) {
            std::fprintf(out, "    %s(%2d, %2d,", row_macro, r, g);
            for (int b = 0; b < edge; ++b)
                std::fprintf(out, " %d%s", v[static_cast<std::size_t>(index_of(r, g, b))], b < edge - 1 ? "," : "),\n");
        }
    std::fprintf(out, "};\n\n");
}

void write_source(std::FILE* out, const masks& m, const std::vector<int>& negative, const std::vector<int>& positive)
{
    std::fprintf(out,
                 "// Generated by tools/skin_tables (skin_tables_gen); edit the generator, not this file.\n"
                 "// The model behind the values is described at the top of the generator.\n"
                 "#include \"core/component/skin_tones.h\"\n\n"
                 "namespace kl1 {\n\n"
                 "namespace {\n\n"
                 "// Weight n/255.\n"
                 "constexpr float w(int n) { return static_cast<float>(n) / 255.0f; }\n\n"
                 "// n/1024 rounded half up to six decimals.\n"
                 "constexpr float lane[1024] = {\n");
    for (int n = 0; n < 1024; ++n)
        std::fprintf(out, "%s%sf,%s", n % 8 == 0 ? "    " : " ", lane_text(n).c_str(), n % 8 == 7 ? "\n" : "");
    std::fprintf(out,
                 "};\n\n"
                 "// Grid value k/16 on the lane scale: 16/16 is stored as 1023/1024.\n"
                 "constexpr float grid(int k) { return lane[k < 16 ? k * 64 : 1023]; }\n\n"
                 "// A hue table entry: red and blue on the grid, green moved to n/1024.\n"
                 "constexpr float4 e(int r, int green, int b) { return {1.0f, grid(r), lane[green], grid(b)}; }\n\n"
                 "} // namespace\n\n"
                 "// Rows along blue (b = 0 to 16) at red r and green g: weights in 255ths,\n"
                 "// hue table greens in 1024ths.\n"
                 "#define W(r, g, b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16) \\\n"
                 "    w(b0), w(b1), w(b2), w(b3), w(b4), w(b5), w(b6), w(b7), w(b8), w(b9), w(b10), w(b11), w(b12), \\\n"
                 "    w(b13), w(b14), w(b15), w(b16)\n"
                 "#define H(r, g, b0, b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16) \\\n"
                 "    e(r, b0, 0), e(r, b1, 1), e(r, b2, 2), e(r, b3, 3), e(r, b4, 4), e(r, b5, 5), e(r, b6, 6), \\\n"
                 "    e(r, b7, 7), e(r, b8, 8), e(r, b9, 9), e(r, b10, 10), e(r, b11, 11), e(r, b12, 12), \\\n"
                 "    e(r, b13, 13), e(r, b14, 14), e(r, b15, 15), e(r, b16, 16)\n\n");
    write_rows(out, "float", "skin_mask_a", "W", m.qa);
    write_rows(out, "float", "skin_mask_b", "W", m.qb);
    write_rows(out, "float4", "skin_hue_table_negative", "H", negative);
    write_rows(out, "float4", "skin_hue_table_positive", "H", positive);
    std::fprintf(out, "#undef W\n#undef H\n\n} // namespace kl1\n");
}

} // namespace

int main(int argc, char** argv)
{
    const char* path = nullptr;
    for (int k = 1; k < argc; ++k) {
        if (std::string(argv[k]) == "--report")
            reporting = true;
        else
            path = argv[k];
    }
    const masks m = make_masks();
    check_masks(m);
    const auto negative = make_hue_table(rows_negative);
    const auto positive = make_hue_table(rows_positive);
    check_hue_table(negative, rows_negative, "skin_hue_table_negative");
    check_hue_table(positive, rows_positive, "skin_hue_table_positive");

    std::FILE* out = stdout;
    if (path) {
        out = std::fopen(path, "w");
        if (!out)
            fail(std::string("cannot write ") + path);
    }
    write_source(out, m, negative, positive);
    if (out != stdout && std::fclose(out) != 0)
        fail(std::string("cannot write ") + path);
    return 0;
}
