// The render pass: AVI update, armed capture, movies, layers 0 to 63
// (sprites in table order, then text objects), overlay strings, show-next
// promotion and the black borders of the screen offset.
#include "game/display/ani.h"
#include "game/display/dsp.h"
#include "game/display/dsp_dispatch.h"
#include "game/display/mov.h"

uint32_t g_EffectPriority = 1;

void DSP_SetEffectPriority(int flag) { g_EffectPriority = (uint32_t)flag; }

ClipArea DSP_MovedClip(const ClipArea* clip, int xoff, int yoff) {
  if (!clip) return ClipArea{0, 0, DSP_SCREEN_W, DSP_SCREEN_H};
  return ClipArea{clip->left + xoff, clip->top + yoff, clip->right + xoff, clip->bottom + yoff};
}

// The record of a slot that a depth draws into (null for other depths).
static void* dsp_RecordOfDepth(ImageSlot* s, int bpp) {
  switch (bpp) {
    case 8: return &s->image8;
    case 16: return &s->image16;
    case 24: return &s->image24;
    case 32: return &s->image32;
  }
  return nullptr;
}

int DSP_CopyScreenToCapture(void* target, int bpp) {
  if (!g_CapturePending) return 0;
  g_CapturePending = 0;
  ImageSlot* slot = DSP_Slot(g_CaptureSlot);
  if (!slot || bpp == 8) return 0;
  DspBmpFamily family = nullptr;
  switch (bpp) {
    case 16: family = g_DspFamilies.hh; break;
    case 24: family = g_DspFamilies.ff; break;
    case 32: family = g_DspFamilies.tt; break;
    default: return 0;
  }
  int fmt = IMG_FormatFromBits(bpp);
  DrawContext ctx;
  DRW_SetParam(&ctx, fmt, dsp_RecordOfDepth(slot, bpp), 0, 0, DSP_SCREEN_W, DSP_SCREEN_H, fmt, target, 0, 0,
               DSP_SCREEN_W, DSP_SCREEN_H, 0, nullptr, 0, 0, 0, 0, 128, 128, 128, DRW_KEY_OPAQUE, nullptr, 0, 0, 0);
  return family(ctx);
}

static void dsp_DrawMovies(void* target, int bpp) {
  for (int i = 0; i < MOV_HANDLES; i++) {
    const MovieBinding& m = g_MovieBindings[i];
    if (!m.inUse) continue;
    if (m.slot == -1) {
      int w = 0, h = 0;
      MOV_GetBmpAnimeSize(i, &w, &h);
      if (w == 640) MOV_UpdateBmpAnime(i, target, bpp, 0);
      else if (w == 320) MOV_UpdateBmpAnime(i, target, bpp, 1);
      continue;
    }
    ImageSlot* s = DSP_Slot(m.slot);
    if (!s || s->format > IMG_FMT_T) continue;
    MOV_UpdateBmpAnime(i, DSP_GetRecordImage(s), IMG_FormatBits((int)s->format), 0);
  }
}

static void dsp_DrawBorders(void* target, int bpp, int xoff, int yoff) {
  const DspPrimFamilies* prim = nullptr;
  switch (bpp) {
    case 16: prim = &g_DspFamilies.primH; break;
    case 24: prim = &g_DspFamilies.primF; break;
    case 32: prim = &g_DspFamilies.primT; break;
    default: return;
  }
  if (xoff == 0 && yoff == 0) return;
  prim->rect(target, 0, 0, xoff, 480, nullptr, 0, 0, 0, 0);
  prim->rect(target, xoff, 0, 640 - xoff, yoff, nullptr, 0, 0, 0, 0);
  prim->rect(target, 640 + xoff, yoff, -xoff, 480 - yoff, nullptr, 0, 0, 0, 0);
  prim->rect(target, xoff, 480 + yoff, 640 - xoff, -yoff, nullptr, 0, 0, 0, 0);
}

namespace {

// The drawn entries of a table grouped by layer, table order kept within
// a layer: entries start[l] .. start[l + 1] - 1 of index are layer l's.
struct DspLayerOrder {
  int start[DSP_LAYERS + 1];
  int16_t index[DSP_SPRITES > DSP_TEXTS ? DSP_SPRITES : DSP_TEXTS];
};

// layerOf(i): the layer entry i is drawn on, or -1 (layers past the last
// are never drawn).
template <class F>
void dsp_SortByLayer(DspLayerOrder* o, int count, F layerOf) {
  int n[DSP_LAYERS] = {};
  uint8_t layer[DSP_SPRITES > DSP_TEXTS ? DSP_SPRITES : DSP_TEXTS];
  for (int i = 0; i < count; i++) {
    int l = layerOf(i);
    layer[i] = l >= 0 && l < DSP_LAYERS ? (uint8_t)l : 0xFF;
    if (layer[i] != 0xFF) n[l]++;
  }
  o->start[0] = 0;
  for (int l = 0; l < DSP_LAYERS; l++) o->start[l + 1] = o->start[l] + n[l];
  int at[DSP_LAYERS];
  for (int l = 0; l < DSP_LAYERS; l++) at[l] = o->start[l];
  for (int i = 0; i < count; i++)
    if (layer[i] != 0xFF) o->index[at[layer[i]]++] = (int16_t)i;
}

}  // namespace

void DSP_Render(void* target, int bpp) {
  const int xoff = g_ScreenOffset.x;
  const int yoff = g_ScreenOffset.y;
  DSP_UpdateAvi(bpp);

  ImageSlot screen = {};
  screen.inUse = 1;
  screen.format = (uint32_t)IMG_FormatFromBits(bpp);
  screen.bound = 1;
  if (target) {
    switch (bpp) {
      case 8: screen.image8 = *(ImageB*)target; break;
      case 16: screen.image16 = *(ImageH*)target; break;
      case 24: screen.image24 = *(ImageF*)target; break;
      case 32: screen.image32 = *(ImageT*)target; break;
    }
  }
  g_ScreenSlot = screen;

  DSP_CopyScreenToCapture(target, bpp);

  if (g_RenderTarget != -1 && (bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32)) {
    ImageSlot* s = DSP_Slot(g_RenderTarget);
    if (s) target = dsp_RecordOfDepth(s, bpp);
  }

  dsp_DrawMovies(target, bpp);

  // Layer by layer, sprites in table order, then text objects. No draw
  // changes what is shown, so the drawn entries are sorted into their
  // layers once instead of the tables being scanned for every layer.
  DspLayerOrder sprites, texts;
  dsp_SortByLayer(&sprites, DSP_SPRITES, [](int i) {
    const SpriteEntry& e = g_Sprites[i];
    return e.inUse && e.visible ? (int)e.layer : -1;
  });
  dsp_SortByLayer(&texts, DSP_TEXTS, [](int i) {
    const TextObject& t = g_TextObjects[i];
    return t.inUse && t.visible ? (int)t.layer : -1;
  });
  for (int layer = 0; layer < DSP_LAYERS; layer++) {
    for (int k = sprites.start[layer]; k < sprites.start[layer + 1]; k++) {
      SpriteEntry* e = &g_Sprites[sprites.index[k]];
      if (e->kind == DSP_KIND_BMP) DSP_DrawBmpSprite(target, xoff, yoff, e, bpp);
      else if (e->kind == DSP_KIND_ANI) DSP_DrawAniSprite(target, xoff, yoff, e, bpp);
      else DSP_DrawPrimSprite(target, xoff, yoff, e, bpp);
    }
    for (int k = texts.start[layer]; k < texts.start[layer + 1]; k++)
      DSP_DrawTextObject(target, xoff, yoff, &g_TextObjects[texts.index[k]], bpp);
  }

  for (int i = 0; i < DSP_OVERLAYS; i++) {
    OverlayText* o = &g_OverlayTexts[i];
    if (o->inUse && o->visible) DSP_DrawOverlayText(target, xoff, yoff, o, bpp);
  }

  for (int i = 0; i < DSP_SPRITES; i++) {
    if (g_Sprites[i].showNext) {
      g_Sprites[i].showNext = 0;
      g_Sprites[i].visible = 1;
    }
  }
  for (int i = 0; i < DSP_TEXTS; i++) {
    if (g_TextObjects[i].showNext) {
      g_TextObjects[i].showNext = 0;
      g_TextObjects[i].visible = 1;
    }
  }

  dsp_DrawBorders(target, bpp, xoff, yoff);
}
