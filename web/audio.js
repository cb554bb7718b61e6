// Web Audio for the game's synthesised clips (platform/web/web_backend.cpp's WebAudioOutput):
// one voice per channel, a new start cutting off the channel's last one. Browsers let a page
// sound only after a press or a key, so the context is resumed by the first of them.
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

  const resume = () => {
    const c = ready();
    if (c && c.state === "suspended") c.resume().catch(() => {});
  };
  for (const type of ["pointerdown", "keydown", "touchend"]) window.addEventListener(type, resume, { capture: true });

  return {
    // Interleaved 16-bit samples; the clip's number, or -1 without Web Audio.
    load(name, samples, rate, channelCount) {
      const c = ready();
      if (!c) return -1;
      const frames = Math.floor(samples.length / channelCount);
      const buffer = c.createBuffer(channelCount, Math.max(1, frames), rate);
      for (let ch = 0; ch < channelCount; ++ch) {
        const data = buffer.getChannelData(ch);
        for (let i = 0; i < frames; ++i) data[i] = samples[i * channelCount + ch] / 32768;
      }
      clips.push({ name, buffer });
      return clips.length - 1;
    },
    play(channel, clip, volume, loop) {
      const c = ready();
      if (!c || !clips[clip]) return;
      this.stop(channel);
      const source = c.createBufferSource();
      source.buffer = clips[clip].buffer;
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
