// ZIV2, the ray tracer: the analysis picture of the model as read, in the layout that the
// model's options choose.
#pragma once

#include "analysis/analysis.h"
#include "optics/model.h"

namespace ziv {

// The overlay when display_object is exactly 1 and the interpretation eye follows the retina;
// the normal layout otherwise. (ZIV3 always uses the normal layout.)
PanelLayout ray_tracer_layout(const Model& model);

// The whole program ZIV2.
void ray_tracer_main();

} // namespace ziv
