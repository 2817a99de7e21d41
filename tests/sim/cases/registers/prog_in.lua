-- Thu Dec 31 12:00:00 2026
-- **********************************************************
-- VANTIX_5 V5.00 generated LUA-Stimulus
-- Destination PLC: KQ3

function stimulate( time )

   -- Input variables for stimulus:

   c = bit( ( time // ( 50 * ns ) ) % 2 )
   if ( time >= 120 * ns and time < 320 * ns ) or ( time >= 640 * ns and time < 800 * ns ) then
      d = bit(1)
   else
      d = bit(0)
   end
   if time >= 600 * ns and time < 700 * ns then
      rst = bit(1)
   else
      rst = bit(0)
   end
end

