#pragma once
// Everything game code needs of the renderer.
#include "platform/render/Animator.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Graphics.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshBuilder.hpp"
#include "platform/render/ParticleSystem.hpp"
#include "platform/render/Quality.hpp"
#include "platform/render/RenderSettings.hpp"
#include "platform/render/Renderer.hpp"
