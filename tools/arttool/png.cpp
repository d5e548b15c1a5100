// PNG through libpng. libpng reports errors by longjmp back to the setjmp of
// the function that drives it; so that the jump skips no destructor and
// leaves no changed local behind, everything the drivers fill lives in a
// state record owned by their caller, and the drivers themselves hold only
// plain values.
#include "tools/arttool/png.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace arttool {

namespace {

// libpng's last word, and the first warning before it: a refused header
// says only "Invalid IHDR data" in its error and why in a warning.
struct failure {
    // Filled by onerror just before it jumps, and read by readpng or writepng after the driver has
    // returned false; text that does not fit is cut.
    char msg[1024] = {};
    char warning[256] = {};
};

void onerror(png_structp png, png_const_charp msg)
{
    failure *f = static_cast<failure *>(png_get_error_ptr(png));
    if (f->warning[0])
        std::snprintf(f->msg, sizeof f->msg, "%s (%s)", msg, f->warning);
    else
        std::snprintf(f->msg, sizeof f->msg, "%s", msg);
    png_longjmp(png, 1);
}

void onwarning(png_structp png, png_const_charp msg)
{
    failure *f = static_cast<failure *>(png_get_error_ptr(png));
    if (!f->warning[0]) std::snprintf(f->warning, sizeof f->warning, "%s", msg);
}

// A reading position in bytes owned by the caller of readpng; at never passes n.
struct source {
    const uint8_t *p = nullptr;
    size_t n = 0, at = 0;
};

void readbytes(png_structp png, png_bytep out, size_t n)
{
    source *s = static_cast<source *>(png_get_io_ptr(png));
    if (n > s->n - s->at) png_error(png, "PNG data is truncated");
    std::memcpy(out, s->p + s->at, n);
    s->at += n;
}

struct readstate {
    png_structp png = nullptr;
    png_infop info = nullptr;
    source src;
    failure fail;
    picture pic;
    std::vector<png_bytep> rows;
    std::string err;  // a refusal of our own, beside libpng's
};

bool decode(readstate &st)
{
    if (setjmp(png_jmpbuf(st.png))) return false;
    png_set_user_limits(st.png, maxside, maxside);
    png_set_read_fn(st.png, &st.src, readbytes);
    png_read_info(st.png, st.info);
    const png_uint_32 w = png_get_image_width(st.png, st.info), h = png_get_image_height(st.png, st.info);
    if (!picturesize(w, h, st.err)) return false;
    const int type = png_get_color_type(st.png, st.info), depth = png_get_bit_depth(st.png, st.info);
    int numpal = 0;
    st.pic.w = static_cast<int32_t>(w);
    st.pic.h = static_cast<int32_t>(h);
    st.pic.indexed = type == PNG_COLOR_TYPE_PALETTE;
    if (st.pic.indexed) {
        png_colorp pal = nullptr;
        if (!png_get_PLTE(st.png, st.info, &pal, &numpal)) {
            st.err = "paletted PNG without a palette";
            return false;
        }
        for (int i = 0; i < numpal && i < 256; i++) {
            st.pic.pal[i][0] = pal[i].red;
            st.pic.pal[i][1] = pal[i].green;
            st.pic.pal[i][2] = pal[i].blue;
            st.pic.pal[i][3] = 255;
        }
        png_bytep alpha = nullptr;
        int numtrans = 0;
        if (png_get_tRNS(st.png, st.info, &alpha, &numtrans, nullptr) && alpha)
            for (int i = 0; i < numtrans && i < 256; i++) st.pic.pal[i][3] = alpha[i];
        if (depth < 8) png_set_packing(st.png);
    } else {
        const bool trns = png_get_valid(st.png, st.info, PNG_INFO_tRNS) != 0;
        png_set_expand(st.png);
        png_set_strip_16(st.png);
        png_set_gray_to_rgb(st.png);
        if (!(type & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(st.png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(st.png);
    png_read_update_info(st.png, st.info);
    const size_t bpp = st.pic.indexed ? 1 : 4;
    if (png_get_rowbytes(st.png, st.info) != static_cast<size_t>(w) * bpp) {
        st.err = "PNG rows do not decode to the expected size";
        return false;
    }
    st.pic.pix.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * bpp);
    st.rows.resize(h);
    for (size_t y = 0; y < h; y++) st.rows[y] = &st.pic.pix[y * static_cast<size_t>(w) * bpp];
    png_read_image(st.png, st.rows.data());
    png_read_end(st.png, nullptr);
    if (st.pic.indexed)
        for (uint8_t v : st.pic.pix)
            if (v >= numpal) {
                st.err =
                    "PNG colour index " + std::to_string(v) + " is beyond its palette of " + std::to_string(numpal);
                return false;
            }
    return true;
}

void writebytes(png_structp png, png_bytep in, size_t n)
{
    std::vector<uint8_t> *out = static_cast<std::vector<uint8_t> *>(png_get_io_ptr(png));
    out->insert(out->end(), in, in + n);
}

// The output is a vector, so there is nothing to flush. The function is still passed because
// libpng would put its own default in place of a null one.
void flushbytes(png_structp) {}

struct writestate {
    png_structp png = nullptr;
    png_infop info = nullptr;
    failure fail;
    const picture *pic = nullptr;
    std::vector<uint8_t> out;
    std::vector<uint8_t> rgb;  // the pixels without alpha, when all are opaque
    png_color pal[256] = {};
    png_byte alpha[256] = {};
    int numtrans = 0;
};

bool encode(writestate &st)
{
    if (setjmp(png_jmpbuf(st.png))) return false;
    const picture &pic = *st.pic;
    png_set_write_fn(st.png, &st.out, writebytes, flushbytes);
    const png_uint_32 w = static_cast<png_uint_32>(pic.w), h = static_cast<png_uint_32>(pic.h);
    size_t bpp = 1;
    if (pic.indexed) {
        png_set_IHDR(st.png, st.info, w, h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(st.png, st.info, st.pal, 256);
        if (st.numtrans > 0) png_set_tRNS(st.png, st.info, st.alpha, st.numtrans, nullptr);
    } else {
        bpp = st.rgb.empty() ? 4 : 3;
        png_set_IHDR(st.png, st.info, w, h, 8, bpp == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    }
    png_write_info(st.png, st.info);
    const uint8_t *base = bpp == 3 ? st.rgb.data() : pic.pix.data();
    for (size_t y = 0; y < h; y++) png_write_row(st.png, base + y * static_cast<size_t>(w) * bpp);
    png_write_end(st.png, nullptr);
    return true;
}

}  // namespace

bool readpng(const std::vector<uint8_t> &data, picture &out, std::string &err)
{
    if (data.size() < 8 || png_sig_cmp(data.data(), 0, 8) != 0) {
        err = "not a PNG file (no PNG signature)";
        return false;
    }
    readstate st;
    st.src.p = data.data();
    st.src.n = data.size();
    st.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &st.fail, onerror, onwarning);
    if (st.png) st.info = png_create_info_struct(st.png);
    if (!st.png || !st.info) {
        png_destroy_read_struct(&st.png, &st.info, nullptr);
        err = "cannot start the PNG reader";
        return false;
    }
    const bool ok = decode(st);
    png_destroy_read_struct(&st.png, &st.info, nullptr);
    if (!ok) {
        err = !st.err.empty() ? st.err : std::string("damaged PNG: ") + st.fail.msg;
        return false;
    }
    out = std::move(st.pic);
    return true;
}

bool writepng(const picture &pic, std::vector<uint8_t> &out, std::string &err)
{
    if (pic.w < 1 || pic.h < 1) {
        err = "empty picture";
        return false;
    }
    writestate st;
    st.pic = &pic;
    if (pic.indexed) {
        for (int i = 0; i < 256; i++) {
            st.pal[i].red = pic.pal[i][0];
            st.pal[i].green = pic.pal[i][1];
            st.pal[i].blue = pic.pal[i][2];
            st.alpha[i] = pic.pal[i][3];
            if (pic.pal[i][3] != 255) st.numtrans = i + 1;
        }
    } else {
        bool opaque = true;
        for (size_t i = 3; i < pic.pix.size() && opaque; i += 4) opaque = pic.pix[i] == 255;
        if (opaque) {
            st.rgb.reserve(pic.pix.size() / 4 * 3);
            for (size_t i = 0; i < pic.pix.size(); i += 4) st.rgb.insert(st.rgb.end(), &pic.pix[i], &pic.pix[i] + 3);
        }
    }
    st.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st.fail, onerror, onwarning);
    if (st.png) st.info = png_create_info_struct(st.png);
    if (!st.png || !st.info) {
        png_destroy_write_struct(&st.png, &st.info);
        err = "cannot start the PNG writer";
        return false;
    }
    const bool ok = encode(st);
    png_destroy_write_struct(&st.png, &st.info);
    if (!ok) {
        err = std::string("PNG writing failed: ") + st.fail.msg;
        return false;
    }
    out = std::move(st.out);
    return true;
}

}  // namespace arttool
