// Drawing an animation's current frame: each part's tone, blend word,
// flags, offset and scale combined with its frame's and its sprite's, the
// family chosen by target depth and picture depth, and the cross-fade
// into the next frame of a look-ahead animation. Draw contexts live on
// the stack; nothing is allocated.
#include "game/display/ani.h"
#include "game/display/dsp_dispatch.h"

namespace {

// One channel of a tone combined with another (128 leaves it unchanged).
int ani_Tone(int base, int by) {
  // Up to 128, by scales base down; above it, base moves a share of the way towards 255. With base
  // 200, by 64 gives 100, by 192 gives 200 + 64 * 55 / 128 = 227, and by 0 gives 0.
  if (by <= 128) return base * by / 128;
  return base + (by - 128) * (255 - base) / 128;
}

int ani_Clamp16(int64_t v) { return v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : (int)v; }

// The family of a picture format on a target format; null draws nothing.
DspBmpFamily ani_Family(int targetFmt, int pictureFmt, bool scaled) {
  // An 8-bit picture (B) goes onto F, H and T targets; otherwise the formats must match, except
  // that F also takes T. An H picture on a T target gives null.
  const DspFamilies& f = g_DspFamilies;
  switch (targetFmt) {
    case IMG_FMT_F:
      if (pictureFmt == IMG_FMT_B) return scaled ? f.zoomFB : f.fb;
      if (pictureFmt == IMG_FMT_F) return scaled ? f.zoomFF : f.ff;
      if (pictureFmt == IMG_FMT_T) return scaled ? f.zoomFT : f.ft;
      break;
    case IMG_FMT_H:
      if (pictureFmt == IMG_FMT_B) return scaled ? f.zoomHB : f.hb;
      if (pictureFmt == IMG_FMT_H) return scaled ? f.zoomHH : f.hh;
      break;
    case IMG_FMT_T:
      if (pictureFmt == IMG_FMT_B) return scaled ? f.zoomTB : f.tb;
      if (pictureFmt == IMG_FMT_T) return scaled ? f.zoomTT : f.tt;
      break;
    default: break;
  }
  return nullptr;
}

// The cache record of a part's picture, or null when the part names none.
ImageSlot* ani_Picture(const AniSlot* a, const AniPart* part) {
  if (part->picture >= a->imageCount || part->picture >= ANI_MAX_PICTURES) return nullptr;
  const int idx = a->imageIndex[part->picture];
  if (idx < 0 || idx >= ANI_IMAGES) return nullptr;
  return &g_AniImages[idx].image;
}

// The first part of the frame the look-ahead found, or null.
const AniPart* ani_NextPart(const AniSlot* a) {
  // nextPc may equal scriptLength, since the script array holds one end word more than the count;
  // that word then fails the ANI_OP_SHOW test below.
  if (a->nextPc < 0 || (uint32_t)a->nextPc > a->scriptLength) return nullptr;
  const AniOp w = a->script[a->nextPc];
  if (w.op != ANI_OP_SHOW || w.a >= a->sequenceCount) return nullptr;
  const AniSequence* seq = &a->sequences[w.a];
  if (seq->partCount == 0) return nullptr;
  return &seq->parts[0];
}

void ani_DrawPlain(ImageSlot* target, ImageSlot* picture, int x, int y, int w, int h, const AniPart* src, int r,
                   int g, int b, int key, const ClipArea* clip, uint32_t blend, int flags) {
  DspBmpFamily family = ani_Family((int)target->format, (int)picture->format, false);
  if (!family) return;
  DrawContext ctx;
  DRW_SetParam(&ctx, (int)target->format, DSP_GetRecordImage(target), x, y, w, h, (int)picture->format,
               DSP_GetRecordImage(picture), src->sx, src->sy, src->sw, src->sh, 0, nullptr, 0, 0, 0, 0, r, g, b, key,
               clip, blend, 0, flags);
  family(ctx);
}

}  // namespace

void ANI_DrawPart(ImageSlot* target, AniPart* part, AniSequence* seq, int slot, const AniDrawParam* p) {
  const AniSlot* a = &g_AniSlots[slot];
  int key = part->key;
  if (key == DRW_KEY_ALPHA && !g_EffectPriority) key = DRW_KEY_HALF;

  // Applied part first, then frame, then sprite: 128, 192 and 64 give 128 + 64 * 127 / 128 = 191,
  // then 191 * 64 / 128 = 95.
  const int tr = ani_Tone(ani_Tone(part->toneR, seq->toneR), p->r);
  const int tg = ani_Tone(ani_Tone(part->toneG, seq->toneG), p->g);
  const int tb = ani_Tone(ani_Tone(part->toneB, seq->toneB), p->b);

  uint32_t blend = p->blend;
  // One blend word wins whole, nothing is mixed: the sprite's if nonzero, else the frame's if it
  // has a mode, else the part's.
  if (blend == 0) blend = seq->mode != 0 ? DRW_ModeWord(seq->mode, seq->amount) : DRW_ModeWord(part->mode, part->amount);
  const int flags = (int)(part->flags ^ seq->flags ^ p->flags);

  int64_t dx = part->dx, dy = part->dy, w64 = part->sw, h64 = part->sh;
  // Mirroring turns the part about the sprite's origin: at dx 10 with width 30 it covers 10 to 40,
  // so dx becomes -40, and a second mirror gives -(30 - 40) = 10 again. The part's own flag
  // changes no offset and turns its picture in place.
  if (seq->flags & DRW_FLAG_MIRROR) dx = -(w64 + dx);
  if (p->flags & DRW_FLAG_MIRROR) dx = -(w64 + dx);
  if (seq->flags & DRW_FLAG_FLIP) dy = -(h64 + dy);
  if (p->flags & DRW_FLAG_FLIP) dy = -(h64 + dy);
  if (part->scaleOn && part->scale != 100) {
    w64 = w64 * part->scale / 100;
    h64 = h64 * part->scale / 100;
  }
  // The frame's scale moves offsets too, so its parts keep their arrangement, whereas the part's
  // scale changes just its size. At 200 percent, dx 10 and width 30 become 20 and 60.
  if (seq->scaleOn && seq->scale != 100) {
    w64 = w64 * seq->scale / 100;
    h64 = h64 * seq->scale / 100;
    dx = dx * seq->scale / 100;
    dy = dy * seq->scale / 100;
  }
  // Scales of thousands of percent stay within the sprite's 16-bit range.
  const int w = ani_Clamp16(w64), h = ani_Clamp16(h64);

  ImageSlot* picture = ani_Picture(a, part);
  if (!picture) return;
  const int x = p->x + ani_Clamp16(dx), y = p->y + ani_Clamp16(dy);
  // Decided by the resulting size, not by scaleOn: 101 percent of 50 truncates to 50 and stays
  // unscaled. A part whose size did change is not cross-faded.
  const bool scaled = w != part->sw || h != part->sh;
  if (scaled) {
    DspBmpFamily family = ani_Family((int)target->format, (int)picture->format, true);
    if (!family) return;
    DrawContext ctx;
    DRW_SetParam(&ctx, (int)target->format, DSP_GetRecordImage(target), x, y, w, h, (int)picture->format,
                 DSP_GetRecordImage(picture), part->sx, part->sy, part->sw, part->sh, 0, nullptr, 0, 0, 0, 0, tr, tg,
                 tb, key, p->clip, blend, 0, flags);
    family(ctx);
    return;
  }

  const AniOp cur = a->script[a->pc];
  // A cross-fade sets its own blending and red levels, so it needs look-ahead, a show word, a
  // blend word with low half 0 and red at 128.
  if (!a->lookAhead || cur.op != ANI_OP_SHOW || (blend & 0xFFFF) != 0 || tr != 128) {
    ani_DrawPlain(target, picture, x, y, w, h, part, tr, tg, tb, key, p->clip, blend, flags);
    return;
  }

  // Cross-fade into the next frame: f runs from 256 / b on the first tick
  // to 256 on the last (a word of no ticks, held at the end, counts as
  // finished).
  int64_t f64 = cur.b != 0 ? (int64_t)a->ticks * 256 / cur.b : 256;
  const int f = f64 < 0 ? 0 : f64 > 256 ? 256 : (int)f64;
  const AniPart* next = ani_NextPart(a);
  ImageSlot* nextPicture = next ? ani_Picture(a, next) : nullptr;
  if (picture->format == IMG_FMT_B) {
    // Both pictures are dimmed to shares that add up, and the second is added onto the first. With
    // b = 4 and ticks = 1, f is 64: red is 96 for the current part and 32 for the next, 128
    // together.
    ani_DrawPlain(target, picture, x, y, w, h, part, 128 - f * 128 / 256, tg - f * tg / 256, tb - f * tb / 256, key,
                  p->clip, blend, flags);
    if (nextPicture)
      ani_DrawPlain(target, nextPicture, x, y, w, h, next, f * 128 / 256, f * tg / 256, f * tb / 256, key, p->clip,
                    DRW_ModeWord(DRW_MODE_ADD, 0), flags);
  } else {
    // Here the current picture keeps its full tone and the next is laid over it with f as the
    // alpha amount.
    ani_DrawPlain(target, picture, x, y, w, h, part, tr, tg, tb, key, p->clip, 0, flags);
    if (nextPicture)
      ani_DrawPlain(target, nextPicture, x, y, w, h, next, tr, tg, tb, key, p->clip,
                    DRW_ModeWord(DRW_MODE_ALPHA, (unsigned)f), flags);
  }
}

void ANI_DrawFrame(ImageSlot* target, AniSequence* seq, int slot, const AniDrawParam* p) {
  if (!seq->enabled) return;
  for (uint32_t i = 0; i < seq->partCount; i++)
    if (seq->parts[i].enabled) ANI_DrawPart(target, &seq->parts[i], seq, slot, p);
}

void ANI_Draw(void* target, int bpp, int slot, int x, int y, int r, int g, int b, const ClipArea* clip,
              uint32_t blend, uint32_t flags, int) {
  if (slot < 0 || slot >= ANI_SLOTS || !target) return;
  AniSlot* a = &g_AniSlots[slot];
  // A slot that is not playing still draws while hold is set. The null checks cover a slot started
  // by ANI_Play with nothing loaded.
  if (!a->inUse || !(a->playing || a->hold) || !a->sequences || !a->script) return;
  ImageSlot t = {};
  t.inUse = 1;
  t.format = (uint32_t)IMG_FormatFromBits(bpp);
  switch (bpp) {
    case 8: t.image8 = *(const ImageB*)target; break;
    case 16: t.image16 = *(const ImageH*)target; break;
    case 24: t.image24 = *(const ImageF*)target; break;
    case 32: t.image32 = *(const ImageT*)target; break;
    default: return;
  }
  const AniOp w = a->script[a->pc];
  if (w.a >= a->sequenceCount) return;
  const AniDrawParam p = {x, y, r, g, b, clip, blend, flags};
  ANI_DrawFrame(&t, &a->sequences[w.a], slot, &p);
}

int DSP_DrawAniSprite(void* target, int xoff, int yoff, SpriteEntry* s, int bpp) {
  // The clip moves by the same offsets as the point below, so the sprite keeps its cut; the moved
  // copy lives only for this call.
  const ClipArea clip = DSP_MovedClip(s->clip, xoff, yoff);
  const SpriteColour& c0 = s->colour[0];
  ANI_Draw(target, bpp, s->slot, s->point[0].x + xoff, s->point[0].y + yoff, c0.r, c0.g, c0.b, &clip, s->blend,
           s->flags, s->zoom);
  return 1;
}

int DSP_SetAniSprite(int sprite, int slot, int layer, int visible, int hold, int repeat, int lookAhead) {
  DSP_ClearSprite(sprite);
  SpriteEntry* e = &g_Sprites[sprite];
  e->inUse = 1;
  e->visible = (uint8_t)visible;
  e->layer = (uint8_t)layer;
  e->kind = DSP_KIND_ANI;
  e->mode = 0;
  e->slot = (uint8_t)slot;
  // Neutral values: tone 128 changes nothing in ani_Tone, and blend 0 lets the frame's or part's
  // blend word apply.
  e->colour[0] = SpriteColour{128, 128, 128};
  e->ownColour = 0;
  e->blend = 0;
  e->point[0] = SpritePoint{0, 0};
  e->clip = nullptr;
  return ANI_Play(slot, 1, hold, repeat, lookAhead);
}
