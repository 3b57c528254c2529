#pragma once
#include <string>

namespace ember {

// The sun's depth texture and the framebuffer that renders into it. Needs a current context.
class ShadowMap {
  public:
    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool Create(int size, std::string& error);
    // Binds the framebuffer and viewport and clears the depth.
    void BeginPass() const;
    // Binds the depth texture, set up for filtered depth comparison, to a texture unit.
    void BindTexture(int unit) const;
    int Size() const { return size_; }

  private:
    unsigned int framebuffer_ = 0;
    unsigned int texture_ = 0;
    int size_ = 0;
};

}  // namespace ember
