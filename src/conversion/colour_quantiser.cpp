#include "conversion/colour_quantiser.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "colouring/palette.hpp"
#include "conversion/colour_steps.hpp"

namespace {

using platform::Color;

// The game joins colours nearer than 0.2; a little more keeps every entry its own.
constexpr float kSeparation = 0.21f;
// Pushed pairs aim past the separation so that rounding to 8-bit steps cannot undo it.
constexpr float kPushTarget = 0.23f;
// Two large clusters nearer than this are shading of one colour and are merged, not pushed.
constexpr float kPushFloor = 0.05f;
// A cluster covering this share of the tiles is a part of the motif worth its own colour.
constexpr double kKeepShare = 0.04;
constexpr int kMinTilesPerEntry = 4;
constexpr int kLloydSteps = 12;
constexpr int kSettleRounds = 4;
constexpr int kPushLimit = 64;
// Squared distances from white: an entry lighter than the first is darkened to the second, which
// keeps every entry well past the game's background limit of 0.075.
constexpr float kLightestEntry = 0.085f;
constexpr float kLightEntryTarget = 0.095f;

struct Bin {
    Color colour;
    int count = 0;
};

struct Cluster {
    Color centre;
    int count = 0;
};

std::vector<Bin> histogram(const std::vector<Color>& pixels, std::vector<int>& binOfPixel) {
    std::map<std::uint32_t, int> indexOfKey;
    std::vector<Bin> bins;
    binOfPixel.clear();
    binOfPixel.reserve(pixels.size());
    for (const Color& pixel : pixels) {
        const Color c = rounded(pixel);
        const std::uint32_t key = platform::channelByte(c.r) << 16 |
                                  platform::channelByte(c.g) << 8 | platform::channelByte(c.b);
        auto [it, added] = indexOfKey.try_emplace(key, static_cast<int>(bins.size()));
        if (added) {
            bins.push_back({c, 0});
        }
        ++bins[it->second].count;
        binOfPixel.push_back(it->second);
    }
    return bins;
}

int nearest(const std::vector<Cluster>& clusters, Color c) {
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        const float d = paletteDistance(clusters[i].centre, c);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

// Deterministic k-means++ seeding: each next seed is the colour with the most weight far from
// the seeds so far.
std::vector<Cluster> seed(const std::vector<Bin>& bins) {
    std::vector<Cluster> clusters;
    const auto heaviest = std::max_element(
        bins.begin(), bins.end(), [](const Bin& a, const Bin& b) { return a.count < b.count; });
    clusters.push_back({heaviest->colour, 0});
    std::vector<float> gap(bins.size(), std::numeric_limits<float>::max());
    while (clusters.size() < kMostQuantisedColours) {
        double bestScore = 0;
        std::size_t best = 0;
        for (std::size_t i = 0; i < bins.size(); ++i) {
            gap[i] = std::min(gap[i], paletteDistance(bins[i].colour, clusters.back().centre));
            const double score = static_cast<double>(gap[i]) * bins[i].count;
            if (score > bestScore) {
                bestScore = score;
                best = i;
            }
        }
        if (bestScore == 0) {
            break;
        }
        clusters.push_back({bins[best].colour, 0});
    }
    return clusters;
}

// Gives every bin to its nearest cluster and stores the counts; returns each bin's cluster.
std::vector<int> assign(const std::vector<Bin>& bins, std::vector<Cluster>& clusters) {
    std::vector<int> owner(bins.size());
    for (Cluster& cluster : clusters) {
        cluster.count = 0;
    }
    for (std::size_t i = 0; i < bins.size(); ++i) {
        owner[i] = nearest(clusters, bins[i].colour);
        clusters[owner[i]].count += bins[i].count;
    }
    return owner;
}

void lloyd(const std::vector<Bin>& bins, std::vector<Cluster>& clusters, int steps) {
    std::vector<int> previous;
    for (int step = 0; step < steps; ++step) {
        const std::vector<int> owner = assign(bins, clusters);
        if (owner == previous) {
            return;
        }
        std::vector<double> sums(clusters.size() * 3, 0.0);
        for (std::size_t i = 0; i < bins.size(); ++i) {
            double* sum = &sums[owner[i] * 3];
            sum[0] += static_cast<double>(bins[i].colour.r) * bins[i].count;
            sum[1] += static_cast<double>(bins[i].colour.g) * bins[i].count;
            sum[2] += static_cast<double>(bins[i].colour.b) * bins[i].count;
        }
        std::vector<Cluster> moved;
        for (std::size_t c = 0; c < clusters.size(); ++c) {
            const double n = clusters[c].count;
            if (n > 0) {
                moved.push_back(
                    {{static_cast<float>(sums[c * 3] / n), static_cast<float>(sums[c * 3 + 1] / n),
                      static_cast<float>(sums[c * 3 + 2] / n), 1},
                     clusters[c].count});
            }
        }
        clusters = std::move(moved);
        previous = owner;
    }
}

void merge(std::vector<Cluster>& clusters, std::size_t keep, std::size_t gone) {
    Cluster& a = clusters[keep];
    const Cluster& b = clusters[gone];
    const float total = static_cast<float>(std::max(a.count + b.count, 1));
    const float wa = a.count + b.count > 0 ? a.count / total : 0.5f;
    const float wb = 1 - wa;
    a.centre = {a.centre.r * wa + b.centre.r * wb, a.centre.g * wa + b.centre.g * wb,
                a.centre.b * wa + b.centre.b * wb, 1};
    a.count += b.count;
    clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(gone));
}

// Moves two clusters apart along the line through them, the smaller one further.
void pushApart(Cluster& a, Cluster& b) {
    float delta[3] = {a.centre.r - b.centre.r, a.centre.g - b.centre.g, a.centre.b - b.centre.b};
    const float length = std::sqrt(paletteDistance(a.centre, b.centre));
    const float extra = std::sqrt(kPushTarget) - length;
    const float total = static_cast<float>(std::max(a.count + b.count, 1));
    const float shareA = b.count / total;
    const float shareB = a.count / total;
    float* ca[3] = {&a.centre.r, &a.centre.g, &a.centre.b};
    float* cb[3] = {&b.centre.r, &b.centre.g, &b.centre.b};
    for (int axis = 0; axis < 3; ++axis) {
        // The metric is a weighted Euclidean one: scaling the difference by a factor scales the
        // distance by the same factor, so this step adds exactly `extra` to it.
        const float step = delta[axis] / length * extra;
        *ca[axis] = std::clamp(*ca[axis] + step * shareA, 0.0f, 1.0f);
        *cb[axis] = std::clamp(*cb[axis] - step * shareB, 0.0f, 1.0f);
    }
}

std::optional<std::pair<std::size_t, std::size_t>> closestPairBelow(
    const std::vector<Cluster>& clusters, float limit) {
    std::optional<std::pair<std::size_t, std::size_t>> pair;
    float best = limit;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        for (std::size_t j = i + 1; j < clusters.size(); ++j) {
            const float d = paletteDistance(clusters[i].centre, clusters[j].centre);
            if (d < best) {
                best = d;
                pair = {i, j};
            }
        }
    }
    return pair;
}

// Makes every pair of clusters at least the separation apart: large, clearly different parts are
// pushed apart, everything else is merged.
void separate(std::vector<Cluster>& clusters, int tileCount) {
    const double keepCount = kKeepShare * tileCount;
    int pushes = 0;
    while (auto pair = closestPairBelow(clusters, kSeparation)) {
        Cluster& a = clusters[pair->first];
        Cluster& b = clusters[pair->second];
        const bool bothLarge = std::min(a.count, b.count) >= keepCount;
        if (bothLarge && pushes < kPushLimit && paletteDistance(a.centre, b.centre) >= kPushFloor) {
            pushApart(a, b);
            ++pushes;
        } else {
            merge(clusters, pair->first, pair->second);
        }
    }
}

Color keptOffWhite(Color c) {
    return squaredFromWhite(c) < kLightestEntry ? darkenedTo(c, kLightEntryTarget) : c;
}

std::size_t smallestBelow(const std::vector<Cluster>& clusters, int limit) {
    std::size_t found = clusters.size();
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        if (clusters[i].count < limit &&
            (found == clusters.size() || clusters[i].count < clusters[found].count)) {
            found = i;
        }
    }
    return found;
}

// The pair whose merge loses the least detail (Ward's criterion).
std::pair<std::size_t, std::size_t> cheapestMerge(const std::vector<Cluster>& clusters) {
    std::pair<std::size_t, std::size_t> best{0, 1};
    double bestCost = std::numeric_limits<double>::max();
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        for (std::size_t j = i + 1; j < clusters.size(); ++j) {
            const double na = clusters[i].count;
            const double nb = clusters[j].count;
            const double cost = na * nb / std::max(na + nb, 1.0) *
                                paletteDistance(clusters[i].centre, clusters[j].centre);
            if (cost < bestCost) {
                bestCost = cost;
                best = {i, j};
            }
        }
    }
    return best;
}

}  // namespace

QuantisedColours quantiseColours(const std::vector<Color>& pixels, std::size_t maxColours) {
    QuantisedColours result;
    if (pixels.empty()) {
        return result;
    }
    const int tileCount = static_cast<int>(pixels.size());
    std::vector<int> binOfPixel;
    const std::vector<Bin> bins = histogram(pixels, binOfPixel);

    std::vector<Cluster> clusters = seed(bins);
    lloyd(bins, clusters, kLloydSteps);
    for (int round = 0; round < kSettleRounds; ++round) {
        separate(clusters, tileCount);
        lloyd(bins, clusters, 1);
    }

    std::vector<int> owner;
    for (;;) {
        separate(clusters, tileCount);
        for (Cluster& cluster : clusters) {
            cluster.centre = rounded(keptOffWhite(cluster.centre));
        }
        owner = assign(bins, clusters);
        if (const std::size_t small = smallestBelow(clusters, kMinTilesPerEntry);
            small < clusters.size() && clusters.size() > 1) {
            clusters.erase(clusters.begin() + static_cast<std::ptrdiff_t>(small));
            continue;
        }
        if (clusters.size() > maxColours) {
            const auto [keep, gone] = cheapestMerge(clusters);
            merge(clusters, keep, gone);
            continue;
        }
        if (const auto pair = closestPairBelow(clusters, kSeparation)) {
            merge(clusters, pair->first, pair->second);
            continue;
        }
        break;
    }

    for (const Cluster& cluster : clusters) {
        result.palette.push_back(cluster.centre);
    }
    result.entryOfPixel.reserve(pixels.size());
    for (const int bin : binOfPixel) {
        result.entryOfPixel.push_back(owner[bin]);
    }
    return result;
}
