// Time of trace_ray per ray and per surface met, on the two example models, beside a minimal
// loop that does only the sphere intersection and refraction arithmetic for the same surfaces.
#include "optics/parameter_reader.h"
#include "optics/sampling.h"
#include "optics/tracing.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ziv::Model;
using ziv::Vec3;

struct StartRay {
    Vec3 point, direction;
};

// One surface of the reference loop: centre, radius, index ratio, and whether the ray is
// refracted there (the retinas are not; the direction is set along the axis instead).
struct ReferenceSurface {
    Vec3 centre;
    double radius, eta;
    bool refracts;
};

// Built once per model and then read by both timed loops, so that they run the same rays over the
// same surfaces. The surfaces are stored in the order in which the reference loop crosses them.
struct Workload {
    Model model;
    std::vector<StartRay> rays;
    std::vector<ReferenceSurface> surfaces; // met by every ray of the set
    long long surfaces_met = 0;             // by trace_ray over the whole set
};

Model read_model(const char* relative) {
    const std::string name = std::string(ZIV_EXAMPLES) + "/" + relative;
    // Binary mode hands the bytes over as they are in the file, without line-end translation. A
    // file that cannot be opened ends the whole run, since there would be nothing to time.
    std::ifstream in(name, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", name.c_str());
        std::exit(1);
    }
    std::ostringstream text;
    text << in.rdbuf();
    Model m;
    ziv::parse_parameter_text(m, "ZIV.PAR", text.str(), ziv::ObjectFigure::grid(24));
    return m;
}

// The rays that ZIV2 would trace for the grid: 20 accepted rays per object point.
Workload make_workload(const char* relative) {
    Workload w;
    w.model = read_model(relative);
    Model& m = w.model;
    // Replaces the count from the parameter file. It is set before the sampler sees the model, and
    // it is also the bound of the ray loop below.
    m.model_control.number_of_rays = 20;
    ziv::Sampling s;
    // The directions are read back through ray_directions after each object point is sampled, so
    // keeping them has to be switched on before that.
    s.keeps_ray_directions = true;
    s.prepare(m);
    const ziv::PlaneGeometry& g = m.plane_geometry;
    for (int n = 1; n <= m.model_control.object_point_count; ++n) {
        ziv::sample_object_point(m, s, n);
        for (int i = 1; i <= m.model_control.number_of_rays; ++i)
            w.rays.push_back({{g.object_point_x[n], g.object_point_y[n], g.object_point_z[n]},
                              s.ray_directions.at(n, i)});
    }
    int full_path = -1;
    for (const StartRay& r : w.rays) {
        ziv::RayPath path;
        // Working copies: trace_ray gets p and d, while the stored start ray stays as it was for
        // the timed runs.
        Vec3 p = r.point, d = r.direction;
        ziv::trace_ray(m, p, d, path);
        w.surfaces_met += path.path_count - 1; // every point but the start and the picture plane
        if (full_path < 0)
            full_path = path.path_count - 1;
        else if (path.path_count - 1 != full_path)
            full_path = -2;
    }
    const ziv::SurfaceTable& t = m.surface_table;
    const int retina = m.model_control.retina_index;
    for (int k = 1; k <= m.model_control.surface_count; ++k) {
        // Index in front of the surface divided by the index behind it. The table is shifted by
        // one entry behind the retina: with retina = 7, surface 3 uses n[2] / n[3], but surface 9
        // uses n[9] / n[10]. The last surface then reads entry surface_count + 1.
        const double eta = k <= retina ? t.refractive_index[k - 1] / t.refractive_index[k]
                                       : t.refractive_index[k] / t.refractive_index[k + 1];
        // A second retina directly follows the first only when surfaces exist behind it. With
        // retina = 7, a model of 14 surfaces has retinas 7 and 8, and a model of 7 surfaces only
        // 7.
        const bool is_retina =
            k == retina || (k == retina + 1 && retina < m.model_control.surface_count);
        w.surfaces.push_back({t.curvature_centre[k], t.radius[k], eta, !is_retina});
    }
    if (full_path != m.model_control.surface_count) {
        std::fprintf(stderr, "%s: the rays do not all meet every surface\n", relative);
        std::exit(1);
    }
    return w;
}

const Workload& fresh_start() {
    // The static is built on the first call and reused when the library runs the benchmark again
    // with other iteration counts. The call is an argument of the timing function, so reading and
    // sampling finish before its loop starts the clock.
    static const Workload w = make_workload("ZIV.PAR");
    return w;
}
const Workload& interpretation_eye() {
    static const Workload w = make_workload("interpretation-eye/ZIV.PAR");
    return w;
}

// Time per traced ray and per surface met (seconds, shown with their SI prefix).
void report(benchmark::State& state, const Workload& w, long long surfaces) {
    // The rate flag multiplies the value by the iterations and divides by the time; the invert
    // flag turns that into seconds per item. With 480 rays, 1000 iterations and 0.48 s, per_ray is
    // 0.48 / 480000 = 1 microsecond.
    const auto per_item =
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert;
    state.counters["per_ray"] = benchmark::Counter(static_cast<double>(w.rays.size()), per_item);
    state.counters["per_surface"] = benchmark::Counter(static_cast<double>(surfaces), per_item);
}

void trace_all(benchmark::State& state, const Workload& w) {
    // One path object serves all calls, so its construction is not part of the measured time.
    ziv::RayPath path;
    for (auto _ : state) {
        for (const StartRay& r : w.rays) {
            Vec3 p = r.point, d = r.direction;
            ziv::trace_ray(w.model, p, d, path);
            // Without these uses the compiler could drop work whose result nobody reads.
            benchmark::DoNotOptimize(p);
            benchmark::DoNotOptimize(path.path_count);
        }
        benchmark::ClobberMemory();
    }
    report(state, w, w.surfaces_met);
}

// The bare arithmetic: intersection with the vertex half of each sphere, then Snell's law.
void reference_all(benchmark::State& state, const Workload& w) {
    for (auto _ : state) {
        for (const StartRay& r : w.rays) {
            double px = r.point.x, py = r.point.y, pz = r.point.z;
            double dx = r.direction.x, dy = r.direction.y, dz = r.direction.z;
            for (const ReferenceSurface& s : w.surfaces) {
                const double vx = px - s.centre.x, vy = py - s.centre.y, vz = pz - s.centre.z;
                // For a unit direction d and v = p - centre, the hits solve t*t + 2*b*t + (v.v -
                // R*R) = 0, hence the missing factors 2 and 4 in disc.
                const double b = dx * vx + dy * vy + dz * vz;
                const double disc = b * b - (vx * vx + vy * vy + vz * vz - s.radius * s.radius);
                const double sr = s.radius >= 0.0 ? 1.0 : -1.0;
                // The sign of the radius picks the root on the vertex side. From z = 0 along the
                // axis, centre 18 and radius 8 give b = -18, disc = 64 and t = 18 - 8 = 10, the
                // near side; centre 2 and radius -8 give t = 2 + 8 = 10, the far side.
                const double t = -b - sr * std::sqrt(disc);
                px += t * dx;
                py += t * dy;
                pz += t * dz;
                if (!s.refracts) {
                    dx = 0.0;
                    dy = 0.0;
                    dz = 1.0;
                    continue;
                }
                double nx = px - s.centre.x, ny = py - s.centre.y, nz = pz - s.centre.z;
                const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
                nx /= len;
                ny /= len;
                nz /= len;
                // Cosine of the angle of incidence. The normal points away from the centre, so sr
                // turns it against the ray and c is 1 for a head-on hit with either sign of the
                // radius.
                const double c = -sr * (dx * nx + dy * ny + dz * nz);
                const double sin_i = std::sqrt(1.0 - c * c);
                const double sn = s.eta * sin_i;
                // Factor of the normal in the vector form of Snell's law. Head-on with eta = 0.75
                // and radius > 0, g = 0.75 - 1 = -0.25 and nz = -1, so dz = 0.75 + 0.25 = 1. The
                // direction stays a unit vector, which the next intersection relies on.
                const double g = sr * (s.eta * c - std::sqrt(1.0 - sn * sn));
                dx = s.eta * dx + g * nx;
                dy = s.eta * dy + g * ny;
                dz = s.eta * dz + g * nz;
            }
            benchmark::DoNotOptimize(px);
            benchmark::DoNotOptimize(py);
            benchmark::DoNotOptimize(pz);
            benchmark::DoNotOptimize(dz);
        }
    }
    // Here the surfaces met are simply rays times surfaces, because the loop above takes each ray
    // through the whole list.
    report(state, w,
           static_cast<long long>(w.rays.size()) * static_cast<long long>(w.surfaces.size()));
}

void BM_TraceRay_FreshStart(benchmark::State& state) {
    trace_all(state, fresh_start());
}
void BM_Reference_FreshStart(benchmark::State& state) {
    reference_all(state, fresh_start());
}
void BM_TraceRay_InterpretationEye(benchmark::State& state) {
    trace_all(state, interpretation_eye());
}
void BM_Reference_InterpretationEye(benchmark::State& state) {
    reference_all(state, interpretation_eye());
}

} // namespace

// Each model's two benchmarks are registered next to each other, so their result rows can be
// compared directly.
BENCHMARK(BM_TraceRay_FreshStart);
BENCHMARK(BM_Reference_FreshStart);
BENCHMARK(BM_TraceRay_InterpretationEye);
BENCHMARK(BM_Reference_InterpretationEye);

BENCHMARK_MAIN();
