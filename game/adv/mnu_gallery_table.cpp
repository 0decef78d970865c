// The gallery's table of the game's event pictures: seven pages of twelve
// cells, each cell listing its variations (0 ends the list; a first 0: no
// picture). Codes below 10000 are the "v" pictures, from 10000 on the "h"
// pictures; code c names picture number (c mod 10000) x 10 and CG-seen bit
// c mod 10000 of its group.
#include <cstdio>
#include "game/adv/mnu_extras.h"

int16_t g_GalleryTable[MNU_GALLERY_PAGES][MNU_CELLS][MNU_CELL_CODES] = {
    // page 1: the story's pictures and the endings' scenes
    {{6000}, {1000}, {1010, 1041}, {1040}, {1210}, {12000},
     {12060}, {14000, 14020}, {13010}, {13070, 13030}, {19000}, {11020}},
    // page 2: with a picture of three variations and the tall one
    {{16000}, {2000, 2001, 2002}, {2010}, {2020}, {2100}, {2030, 2031},
     {2040}, {2050}, {2060}, {2070}, {2080}, {2090}},
    {{3000}, {3010, 3011, 3012}, {3020}, {3030, 3031}, {3040}, {3050},
     {3060, 3061}, {3070}, {3080}, {3090}, {3100}, {3110}},
    {{4000}, {4010, 4011}, {4020}, {4030}, {4040}, {4050, 4051},
     {4060}, {4070}, {4080}, {4090}, {4100}, {4110}},
    {{5000}, {5010}, {5020, 5021, 5022}, {5030}, {5040, 5041}, {5050},
     {5060}, {5070}, {5080}, {5090}, {5100}, {5110}},
    {{6010}, {6020}, {6030}, {6040, 6041}, {6050}, {6060},
     {6070}, {6080}, {6090}, {6100}, {6110}, {6120}},
    // page 7: four pictures, the other cells empty
    {{7000}, {7010}, {7020}, {7030}},
};

int16_t g_GallerySeen[MNU_GALLERY_PAGES][MNU_CELLS][MNU_CELL_CODES];

int MNU_GalleryCodeGroup(int code) { return code >= 10000 ? 1 : 0; }
int MNU_GalleryCodeBit(int code) { return code % 10000; }

void MNU_GalleryPictureName(int code, int small, char* out, int size) {
  snprintf(out, (size_t)size, "%c%05d%s.bmp", code >= 10000 ? 'h' : 'v', code % 10000 * 10, small ? "s" : "");
}
