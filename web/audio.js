// SPDX-License-Identifier: GPL-3.0-or-later
// Web Audio for the game's synthesised clips (platform/web/web_backend.cpp's WebAudioOutput):
// one voice per channel, a new start cutting off the channel's last one. Browsers let a page
// sound only after a press or a key, so the audio context is made by the first of them (making
// it costs tens of milliseconds, which the first frame does not wait for); the clips wait as
// samples until then.
window.SpiderAudio = function () {
  const Context = window.AudioContext || window.webkitAudioContext;
  let context = null;
  const clips = [];
  const channels = new Map();

  function ready() {
    if (!context && Context) {
      try {
        context = new Context();
      } catch (e) {
        context = null;
      }
    }
    return context;
  }

  // The clip's samples as a buffer of the context, made at its first play.
  function buffer(clip) {
    if (!clip.buffer) {
      const frames = Math.floor(clip.samples.length / clip.channels);
      clip.buffer = context.createBuffer(clip.channels, Math.max(1, frames), clip.rate);
      for (let ch = 0; ch < clip.channels; ++ch) {
        const data = clip.buffer.getChannelData(ch);
        for (let i = 0; i < frames; ++i) data[i] = clip.samples[i * clip.channels + ch] / 32768;
      }
      clip.samples = null;
    }
    return clip.buffer;
  }

  const resume = () => {
    const c = ready();
    if (c && c.state === "suspended") c.resume().catch(() => {});
  };
  for (const type of ["pointerdown", "keydown", "touchend"]) window.addEventListener(type, resume, { capture: true });

  return {
    // Interleaved 16-bit samples; the clip's number, or -1 without Web Audio.
    load(name, samples, rate, channelCount) {
      if (!Context) return -1;
      clips.push({ name, samples: samples.slice(), rate, channels: channelCount, buffer: null });
      return clips.length - 1;
    },
    // Before the first press there is no context yet, and nothing could be heard anyway.
    play(channel, clip, volume, loop) {
      const c = context;
      if (!c || !clips[clip]) return;
      this.stop(channel);
      const source = c.createBufferSource();
      source.buffer = buffer(clips[clip]);
      source.loop = loop;
      const gain = c.createGain();
      gain.gain.value = volume;
      source.connect(gain).connect(c.destination);
      source.start();
      channels.set(channel, { source, gain, loop, endsAt: c.currentTime + source.buffer.duration });
    },
    volume(channel, volume) {
      const voice = channels.get(channel);
      if (voice) voice.gain.gain.value = volume;
    },
    playing(channel) {
      const voice = channels.get(channel);
      return !!voice && (voice.loop || (context && context.currentTime < voice.endsAt));
    },
    stop(channel) {
      const voice = channels.get(channel);
      if (!voice) return;
      try {
        voice.source.stop();
      } catch (e) {
        // already ended
      }
      channels.delete(channel);
    },
  };
};
