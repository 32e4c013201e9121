// The OpenGL backend's pictures: drawing offscreen into a picture, keeping the last frame and
// reading frames back, and stretching a smaller scene over the window.
#include <algorithm>
#include <vector>

#include "platform/engine/Log.hpp"
#include "platform/render/GlBackend.hpp"

namespace render {

// Builds a framebuffer of w by h from two renderbuffers, one for colour with alpha and one for
// depth, and leaves it bound and cleared so that the draws that follow land in it. EndPicture must
// close a successful call before the next one, because the handles are overwritten here. A false
// return leaves nothing to free: a bad size stops before any object exists, and an incomplete
// framebuffer goes through FreePicture.
bool GlBackend::BeginPicture(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    Compose();
    glGenFramebuffers(1, &pictureFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo_);
    glGenRenderbuffers(2, pictureRb_);
    glBindRenderbuffer(GL_RENDERBUFFER, pictureRb_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, pictureRb_[0]);
    glBindRenderbuffer(GL_RENDERBUFFER, pictureRb_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, pictureRb_[1]);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        engine::Log::Error("Renderer: no offscreen picture (framebuffer incomplete)");
        FreePicture();
        return false;
    }
    pictureW_ = w;
    pictureH_ = h;
    // glClear obeys both the scissor box and the depth mask. With the scissor left on only part of
    // the picture would be cleared, and with the mask off the new depth storage would keep
    // undefined values. The clear alpha of 0 makes pixels that no draw touches come out
    // transparent.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

// Reads the picture opened by BeginPicture into rgba, four bytes a pixel with the top row first,
// then frees it. With no picture open it returns false and leaves rgba as it was.
bool GlBackend::EndPicture(std::vector<unsigned char>& rgba) {
    if (!pictureFbo_) return false;
    // Draws still waiting in the batch have to reach the picture before its pixels are read.
    FlushBatch();
    const size_t row = static_cast<size_t>(pictureW_) * 4;
    std::vector<unsigned char> raw(row * pictureH_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pictureW_, pictureH_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    // OpenGL hands back the bottom row first, so the rows are turned over while copying: in a
    // picture 3 high, output row 0 takes raw row 2 and row 1 stays in the middle.
    for (int y = 0; y < pictureH_; ++y)
        std::copy_n(raw.data() + row * (pictureH_ - 1 - y), row, rgba.data() + row * y);
    FreePicture();
    EndFrame();
    return true;
}

// Reads the window's back buffer, so it has to run before the buffers are swapped, which leaves
// their contents undefined. w and h are set even when the size makes it return false.
bool GlBackend::ReadPixels(std::vector<unsigned char>& rgb, int& w, int& h) {
    Compose();
    w = width_;
    h = height_;
    if (w <= 0 || h <= 0) return false;
    const size_t row = static_cast<size_t>(w) * 3;
    rgb.resize(row * h);
    glReadBuffer(GL_BACK);
    // Rows are packed without padding. At the default alignment of 4, a row 3 pixels wide would
    // take 12 bytes instead of the 9 that rgb has room for.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    FlipRows(rgb, row, h);
    return glGetError() == GL_NO_ERROR;
}

bool GlBackend::KeepFrame() {
    Compose();
    const int w = width_, h = height_;
    if (w <= 0 || h <= 0) return false;
    // The target is reused while the window keeps its size. FreeKept also clears kept_, so if the
    // new target cannot be made, ReadKeptFrame refuses instead of reading an older frame.
    if (!keptFbo_ || keptW_ != w || keptH_ != h) {
        FreeKept();
        glGenFramebuffers(1, &keptFbo_);
        glGenRenderbuffers(1, &keptRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, keptRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptRb_);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            engine::Log::Error("Renderer: cannot keep the frame (framebuffer incomplete)");
            FreeKept();
            return false;
        }
        keptW_ = w;
        keptH_ = h;
    }
    // A copy on the GPU: cheap enough to make every frame of a run that wants its last one.
    glDisable(GL_SCISSOR_TEST);
    // A blit copies from the read binding to the draw binding, so the window and the kept target
    // are bound separately; the last bind puts both back on the window. Like ReadPixels, this
    // needs the back buffer as it is before a swap.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFbo_);
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    kept_ = glGetError() == GL_NO_ERROR;
    return kept_;
}

// Works from the kept size, not the window's, since the window may have been resized after the
// copy was made.
bool GlBackend::ReadKeptFrame(std::vector<unsigned char>& rgb, int& w, int& h) {
    if (!kept_ || !keptFbo_) return false;
    w = keptW_;
    h = keptH_;
    const size_t row = static_cast<size_t>(w) * 3;
    rgb.resize(row * h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    // The read buffer belongs to the bound framebuffer, and GL_BACK is valid only for the
    // window's, so the window has to be bound before it is chosen again.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    FlipRows(rgb, row, h);
    return glGetError() == GL_NO_ERROR;
}

// Turns the image over in place by swapping rows from both ends towards the middle. With h = 5 it
// swaps rows 0 and 4, then 1 and 3, and row 2 stays; h of 0 or 1 changes nothing.
void GlBackend::FlipRows(std::vector<unsigned char>& rgb, size_t row, int h) {
    std::vector<unsigned char> swap(row);
    for (int y = 0; y < h / 2; ++y) {
        unsigned char* top = rgb.data() + row * y;
        unsigned char* bottom = rgb.data() + row * (h - 1 - y);
        std::copy_n(top, row, swap.data());
        std::copy_n(bottom, row, top);
        std::copy_n(swap.data(), row, bottom);
    }
}

void GlBackend::FreeKept() {
    if (keptRb_) glDeleteRenderbuffers(1, &keptRb_);
    if (keptFbo_) glDeleteFramebuffers(1, &keptFbo_);
    keptRb_ = keptFbo_ = 0;
    keptW_ = keptH_ = 0;
    kept_ = false;
}

// Makes the scene's framebuffer at the given size, or reuses it, and leaves it bound on success. A
// failure sets sceneFailed_, which FreeScene does not reset, so later calls return false at once
// and the error is logged a single time.
bool GlBackend::BindScene(int w, int h) {
    if (sceneFailed_) return false;
    if (!sceneFbo_ || sceneW_ != w || sceneH_ != h) {
        FreeScene();
        glGenFramebuffers(1, &sceneFbo_);
        glGenTextures(1, &sceneTex_);
        glBindTexture(GL_TEXTURE_2D, sceneTex_);
        // Unsized RGBA given as BGRA bytes: the driver keeps it in that order, the one a software
        // renderer's fast path reads when it stretches the scene.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has one level, and the default minifying filter expects mipmaps, so it must
        // be set for the texture to be usable. Clamping keeps the filter from mixing in the
        // opposite edge along the window's border.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenRenderbuffers(1, &sceneDepth_);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneTex_, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            engine::Log::Error("Renderer: no scaled scene (framebuffer incomplete); drawing at full size");
            FreeScene();
            sceneFailed_ = true;
            return false;
        }
        sceneW_ = w;
        sceneH_ = h;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    return true;
}

void GlBackend::FreeScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (sceneTex_) glDeleteTextures(1, &sceneTex_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    sceneTex_ = sceneDepth_ = sceneFbo_ = 0;
    sceneW_ = sceneH_ = 0;
}

// Draws the scene's texture over the whole window. Depth test, culling and blending are switched
// off so that no pixel of the quad is dropped or mixed with what was there, and they are still off
// on return; only the depth mask is put back.
void GlBackend::StretchScene() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glViewport(0, 0, width_, height_);
    if (GLuint p = StretchProgram()) {
        Use(p);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, sceneTex_);
        // The vertex shader makes the corners from gl_VertexID and reads no attributes, but a core
        // profile still needs some vertex array bound to draw.
        glBindVertexArray(skyVao_);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        // Without the program the scene is copied by a scaled blit. Only the read binding moves,
        // so the window stays the target.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBlitFramebuffer(0, 0, sceneW_, sceneH_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glDepthMask(GL_TRUE);
}

// Zeroing the handles makes a second call harmless and lets EndPicture tell that no picture is
// open.
void GlBackend::FreePicture() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (pictureRb_[0]) glDeleteRenderbuffers(2, pictureRb_);
    if (pictureFbo_) glDeleteFramebuffers(1, &pictureFbo_);
    pictureRb_[0] = pictureRb_[1] = 0;
    pictureFbo_ = 0;
}

}  // namespace render
