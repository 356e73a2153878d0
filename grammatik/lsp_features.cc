// SPDX-License-Identifier: MIT
#include "grammatik/lsp_features.h"

#include <array>

namespace grammatik {
namespace {

struct Entry {
  std::string_view method;
  Feature feature;
};

const std::array<Entry, 0> kFeatures = {{}};

}  // namespace

Feature FeatureHandler(std::string_view method) {
  for (const Entry& e : kFeatures)
    if (e.method == method) return e.feature;
  return nullptr;
}

void AddFeatureCapabilities(Json& capabilities) { (void)capabilities; }

}  // namespace grammatik
