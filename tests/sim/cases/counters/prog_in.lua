-- Thu Dec 31 12:00:00 2026
-- **********************************************************
-- VANTIX_5 V5.00 generated LUA-Stimulus
-- Destination PLC: KQ3

function stimulate( time )

   -- Input variables for stimulus:

   c = bit( ( time // ( 50 * ns ) ) % 2 )
   if time >= 320 * ns and time < 420 * ns then
      en = bit(0)
   else
      en = bit(1)
   end
   if time >= 700 * ns and time < 750 * ns then
      rs = bit(1)
   else
      rs = bit(0)
   end
end

