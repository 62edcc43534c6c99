#include "set_selection.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <stdexcept>
#include <string>

namespace {

// How far ahead the ordering looks for a neighbour that differs.
constexpr std::size_t kReorderWindow = 8;

// k of n items spread evenly over the list, keeping their order.
std::vector<Candidate> evenlySpaced(std::vector<Candidate> items, std::size_t k) {
    std::vector<Candidate> picked;
    const std::size_t n = items.size();
    k = std::min(k, n);
    for (std::size_t i = 0; i < k; ++i) {
        picked.push_back(std::move(items[(2 * i + 1) * n / (2 * k)]));
    }
    return picked;
}

// Shares `count` places among groups by weight, none getting more than it has; what a group
// cannot fill goes to the others.
std::vector<std::size_t> allocate(const std::vector<double>& weights,
                                  const std::vector<std::size_t>& available, std::size_t count) {
    std::vector<std::size_t> share(weights.size(), 0);
    std::vector<bool> open(weights.size());
    for (std::size_t g = 0; g < weights.size(); ++g) {
        open[g] = available[g] > 0 && weights[g] > 0;
    }
    std::size_t left = count;
    for (;;) {
        double total = 0;
        for (std::size_t g = 0; g < weights.size(); ++g) {
            total += open[g] ? weights[g] : 0;
        }
        if (total == 0 || left == 0) {
            return share;
        }
        bool capped = false;
        for (std::size_t g = 0; g < weights.size(); ++g) {
            if (open[g] && available[g] <= left * weights[g] / total) {
                share[g] = available[g];
                left -= available[g];
                open[g] = false;
                capped = true;
            }
        }
        if (capped) {
            continue;
        }
        // Largest remainders, the first group winning ties.
        std::vector<std::pair<double, std::size_t>> remainders;
        std::size_t given = 0;
        for (std::size_t g = 0; g < weights.size(); ++g) {
            if (open[g]) {
                const double exact = left * weights[g] / total;
                share[g] = static_cast<std::size_t>(exact);
                given += share[g];
                remainders.emplace_back(exact - std::floor(exact), g);
            }
        }
        std::stable_sort(remainders.begin(), remainders.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < left - given; ++i) {
            ++share[remainders[i].second];
        }
        return share;
    }
}

std::vector<Candidate> byGroupWeights(std::vector<Candidate> primary, int category,
                                      std::size_t count) {
    std::vector<std::string> groups;
    std::vector<std::vector<Candidate>> members;
    for (Candidate& candidate : primary) {
        const auto found = std::find(groups.begin(), groups.end(), candidate.motif->group);
        const std::size_t g = static_cast<std::size_t>(found - groups.begin());
        if (found == groups.end()) {
            groups.push_back(candidate.motif->group);
            members.emplace_back();
        }
        members[g].push_back(std::move(candidate));
    }
    std::vector<double> weights;
    std::vector<std::size_t> available;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        weights.push_back(groupWeight(category, groups[g]));
        available.push_back(members[g].size());
    }
    const std::vector<std::size_t> share = allocate(weights, available, count);
    std::vector<Candidate> chosen;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        for (Candidate& candidate : evenlySpaced(std::move(members[g]), share[g])) {
            chosen.push_back(std::move(candidate));
        }
    }
    return chosen;
}

// Spreads each subject evenly through the category. Within a subject, a motif's styles take
// turns being its first (pass 0), second (pass 1) and so on; each pass is spread evenly over the
// subject on its own, offset by its share of the passes, so that a motif's two styles land about
// half a category apart and a set that fills only a few places is not bunched at the end.
std::vector<Candidate> spreadSubjects(std::vector<Candidate> chosen) {
    std::vector<std::string> subjects;
    std::map<std::string, std::vector<std::size_t>> ofSubject;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const std::string& subject = chosen[i].motif->subject;
        if (!ofSubject.contains(subject)) {
            subjects.push_back(subject);
        }
        ofSubject[subject].push_back(i);
    }
    std::vector<std::pair<double, std::size_t>> keys(chosen.size());
    for (std::size_t s = 0; s < subjects.size(); ++s) {
        const std::vector<std::size_t>& items = ofSubject[subjects[s]];
        std::vector<std::size_t> passOf(chosen.size());
        std::vector<std::size_t> placeInPass(chosen.size());
        std::vector<std::size_t> passSize;
        std::size_t motifPlace = 0;
        for (std::size_t begin = 0; begin < items.size(); ++motifPlace) {
            std::size_t end = begin;
            while (end < items.size() && chosen[items[end]].motif == chosen[items[begin]].motif) {
                ++end;
            }
            const std::size_t styles = end - begin;
            for (std::size_t k = 0; k < styles; ++k) {
                const std::size_t pass = (k + styles - motifPlace % styles) % styles;
                passSize.resize(std::max(passSize.size(), pass + 1), 0);
                passOf[items[begin + k]] = pass;
                placeInPass[items[begin + k]] = passSize[pass]++;
            }
            begin = end;
        }
        const double passes = static_cast<double>(passSize.size());
        for (const std::size_t i : items) {
            const double within = (placeInPass[i] + 0.5) / static_cast<double>(passSize[passOf[i]]);
            keys[i] = {std::fmod(within + passOf[i] / passes, 1.0), s};
        }
    }
    std::vector<std::size_t> order(chosen.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<Candidate> spread;
    for (const std::size_t i : order) {
        spread.push_back(std::move(chosen[i]));
    }
    return spread;
}

bool differs(const Candidate& a, const Candidate& b) {
    return a.set != b.set && a.motif->subject != b.motif->subject && a.motif != b.motif;
}

// Where a neighbour repeats the set or subject of the picture before it, brings forward the next
// picture within a short window that differs in both.
void alternateNeighbours(std::vector<Candidate>& pictures) {
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        if (differs(pictures[i - 1], pictures[i])) {
            continue;
        }
        const std::size_t end = std::min(pictures.size(), i + kReorderWindow);
        for (std::size_t j = i + 1; j < end; ++j) {
            if (differs(pictures[i - 1], pictures[j])) {
                std::rotate(pictures.begin() + static_cast<std::ptrdiff_t>(i),
                            pictures.begin() + static_cast<std::ptrdiff_t>(j),
                            pictures.begin() + static_cast<std::ptrdiff_t>(j + 1));
                break;
            }
        }
    }
}

}  // namespace

std::vector<Candidate> selectPictures(std::vector<Candidate> primary, std::vector<Candidate> fill,
                                      int category, int count) {
    const std::size_t wanted = static_cast<std::size_t>(count);
    std::vector<Candidate> chosen;
    if (primary.size() >= wanted) {
        chosen = byGroupWeights(std::move(primary), category, wanted);
    } else {
        const std::size_t missing = wanted - primary.size();
        if (fill.size() < missing) {
            throw std::runtime_error("category " + std::to_string(category) + " has only " +
                                     std::to_string(primary.size() + fill.size()) +
                                     " usable pictures of " + std::to_string(count));
        }
        chosen = std::move(primary);
        for (Candidate& candidate : evenlySpaced(std::move(fill), missing)) {
            chosen.push_back(std::move(candidate));
        }
        // Back into motif order, so that each motif's styles sit together for the spreading.
        std::stable_sort(chosen.begin(), chosen.end(),
                         [](const Candidate& a, const Candidate& b) { return a.motif < b.motif; });
    }
    std::vector<Candidate> ordered = spreadSubjects(std::move(chosen));
    alternateNeighbours(ordered);
    return ordered;
}
