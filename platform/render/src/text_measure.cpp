/*
 * Measures text by shaping it with HarfBuzz in a face's design units and scaling the result to the
 * asked size. CharacterAdvances and FaceMetrics fetch their face from one process-wide cache,
 * which asks the pinned font set for the file and loads it on first use; RunWidth sums the
 * advances. Size is not part of a cache key, because what is kept there does not depend on it.
 */
#include "render/text_measure.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <tuple>

namespace render {

namespace {

// A face loaded once: FreeType for the vertical metrics, HarfBuzz (at the face's own design
// units) for shaping. Loaded faces live until the process ends.
struct LoadedFace {
  double unitsPerEm = 1.0;
  VerticalMetrics perEm;  // at size 1
  hb_font_t* font = nullptr;
};

class FaceCache {
 public:
  static FaceCache& Instance() {
    static FaceCache cache;
    return cache;
  }

  // Faces asked for by name are matched once; faces shared by several names load once.
  const LoadedFace& Get(const FontFace& face) {
    // Held through matching and loading, as the maps and the FreeType handle are shared; shaping
    // runs after it is released.
    std::lock_guard lock(mutex_);
    auto asked = std::make_tuple(face.family, face.bold, face.italic);
    if (auto known = matched_.find(asked); known != matched_.end()) return *known->second;
    FaceFile file = FontSet::Pinned().Match(face);
    auto key = std::make_tuple(file.path, file.index);
    auto found = faces_.find(key);
    if (found == faces_.end()) found = faces_.emplace(key, Load(file)).first;
    // Map nodes do not move on insertion, so this pointer and the returned reference stay valid as
    // more faces load. A Load that throws leaves both maps unchanged.
    matched_.emplace(asked, &found->second);
    return found->second;
  }

 private:
  FaceCache() {
    if (FT_Init_FreeType(&library_)) throw std::runtime_error("render: FreeType does not start");
  }
  ~FaceCache() {
    for (auto& [file, face] : faces_) hb_font_destroy(face.font);
    FT_Done_FreeType(library_);
  }

  LoadedFace Load(const FaceFile& file) {
    FT_Face ft = nullptr;
    if (FT_New_Face(library_, file.path.c_str(), file.index, &ft)) throw std::runtime_error("render: can not load " + file.path);
    LoadedFace loaded;
    loaded.unitsPerEm = ft->units_per_EM;
    loaded.perEm.ascent = ft->ascender / loaded.unitsPerEm;
    // FreeType's descender is negative below the baseline, hence the sign here and the plus below:
    // height 1200, ascender 900 and descender -200 leave a gap of 100 units.
    loaded.perEm.descent = -ft->descender / loaded.unitsPerEm;
    loaded.perEm.lineGap = (ft->height - ft->ascender + ft->descender) / loaded.unitsPerEm;
    FT_Done_Face(ft);
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(file.path.c_str());
    if (!blob) throw std::runtime_error("render: can not read " + file.path);
    hb_face_t* hbFace = hb_face_create(blob, file.index);
    loaded.font = hb_font_create(hbFace);
    int upem = static_cast<int>(loaded.unitsPerEm);
    hb_font_set_scale(loaded.font, upem, upem);
    // Callers shape with this font outside the cache's lock, so it must not change any more.
    hb_font_make_immutable(loaded.font);
    // The font keeps its own reference to the face, and the face to the blob; only the local ones
    // are dropped.
    hb_face_destroy(hbFace);
    hb_blob_destroy(blob);
    return loaded;
  }

  std::mutex mutex_;
  FT_Library library_ = nullptr;
  std::map<std::tuple<std::string, int>, LoadedFace> faces_;
  std::map<std::tuple<std::string, bool, bool>, const LoadedFace*> matched_;
};

}  // namespace

std::vector<double> CharacterAdvances(const FontFace& face, std::wstring_view text, double size) {
  std::vector<double> advances(text.size(), 0.0);
  if (text.empty()) return advances;
  const LoadedFace& loaded = FaceCache::Instance().Get(face);
  hb_buffer_t* buffer = hb_buffer_create();
  static_assert(sizeof(wchar_t) == sizeof(uint32_t));
  hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()), 0,
                      static_cast<int>(text.size()));
  hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(loaded.font, buffer, nullptr, 0);
  unsigned count = 0;
  const hb_glyph_info_t* glyphs = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  double scale = size / loaded.unitsPerEm;
  std::vector<double> clusterAdvance(text.size(), 0.0);
  std::vector<bool> startsCluster(text.size() + 1, false);
  for (unsigned g = 0; g < count; ++g) {
    // A cluster number is an index into text, so the glyphs of one cluster add up in one slot. An
    // advance of 1024 units at 2048 per em and size 10 adds 5.
    clusterAdvance[glyphs[g].cluster] += positions[g].x_advance * scale;
    startsCluster[glyphs[g].cluster] = true;
  }
  hb_buffer_destroy(buffer);
  // A sentinel past the end, which stops the search for the last cluster's end.
  startsCluster[text.size()] = true;
  // Characters that joined a cluster share its advance.
  for (size_t start = 0; start < text.size();) {
    size_t end = start + 1;
    while (!startsCluster[end]) ++end;
    // Two characters in a cluster 12 wide get 6 each, so the sum stays the run's width.
    for (size_t i = start; i < end; ++i) advances[i] = clusterAdvance[start] / static_cast<double>(end - start);
    start = end;
  }
  return advances;
}

double RunWidth(const FontFace& face, std::wstring_view text, double size) {
  std::vector<double> advances = CharacterAdvances(face, text, size);
  return std::accumulate(advances.begin(), advances.end(), 0.0);
}

VerticalMetrics FaceMetrics(const FontFace& face, double size) {
  const VerticalMetrics& perEm = FaceCache::Instance().Get(face).perEm;
  return {perEm.ascent * size, perEm.descent * size, perEm.lineGap * size};
}

}  // namespace render
